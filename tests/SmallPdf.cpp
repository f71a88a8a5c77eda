/*
 * Builds a complete two-page PDF in memory, with the caller's text placed in the catalog and used
 * as the information object. Offsets are noted while the objects are appended, and the
 * cross-reference table is written from them.
 */
#include "tests/SmallPdf.h"

#include <cstdio>
#include <vector>

std::string SmallPdf(const std::string& catalog, const std::string& info)
{
    auto stream = [](const std::string& data) {
        return "<</Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
    };
    // Position decides the object number, index 0 being object 1, so reordering breaks the
    // references; `info` must stay eighth for the trailer.
    const std::vector<std::string> objects = {
        "<</Type /Catalog /Pages 2 0 R /Lang (ja-JP) " + catalog + ">>",
        "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Contents 5 0 R>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 6 0 R>>",
        stream("0 0 m 90 90 l S"),
        stream("0 0 m 90 190 l S"),
        "<</HideToolbar true /Direction /L2R>>",
        info,
    };
    std::string pdf = "%PDF-1.7\n", table;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        // Taken before the object is appended, so the first offset is 9, the header's length. Each
        // entry must be exactly 20 bytes.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        table += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::string size = std::to_string(objects.size() + 1);
    return pdf + "xref\n0 " + size + "\n0000000000 65535 f \n" + table + "trailer\n<</Size " +
           size + " /Root 1 0 R /Info 8 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> " +
           "<0123456789ABCDEF0123456789ABCDEF>]>>\nstartxref\n" + std::to_string(pdf.size()) +
           "\n%%EOF\n";
}
