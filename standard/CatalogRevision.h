#pragma once

#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "standard/RevisionWriter.h"
#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"
#include "standard/StandardRefusal.h"

class TStringCipher;

// The objects that make an open file's catalog say /Direction /R2L (and /PageLayout when asked):
// its viewer preferences when they are an object of their own, and otherwise the catalog itself.
class TCatalogRevision {
public:
    TCatalogRevision(QPDF& pdf, const TStandardOptions& options) : pdf_(pdf), options_(options) {}

    // The objects of the revision, as written; none when the catalog already says everything
    // asked. plan.objects gets what a reader must see of them, plan.changes what they set, and
    // plan.warnings what the user should know. Raises EStandardRefusal for a catalog or viewer
    // preferences that are no dictionary, and for a file certified to allow no change.
    std::vector<TRevisionObject> Objects(TStandardPlan& plan);

    // What the update stands on: the catalog and its preferences, and the encryption dictionary.
    std::vector<QPDFObjGen> Vital() const;

private:
    [[noreturn]] void Refuse(TRefusal kind, const std::string& why) const;
    // The text of a revised object for each cipher: the value as written, and as read back.
    using TTextFor = std::function<TTextPieces(const TStringCipher&)>;

    TRevisionObject Revised(QPDFObjectHandle original, const TTextFor& text,
                            TStandardPlan& plan) const;

    QPDF& pdf_;
    const TStandardOptions& options_;
    QPDFObjectHandle root_;
};
