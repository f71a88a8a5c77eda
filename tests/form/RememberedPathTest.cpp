// What every toolkit's file dialog remembers between its showings, and how it moves the current
// folder. That each dialog opens where this says is tested on the windows themselves.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "form/FormDescription.h"
#include "form/RememberedPath.h"

namespace {

#ifdef _WIN32
const std::string Folder = "C:\\Books\\", Other = "D:\\";
#else
const std::string Folder = "/home/a/Books/", Other = "/";
#endif

TFileDialogDescription Dialog(unsigned options)
{
    return {TDialogId::OpenDialog1, "OpenDialog1", TDialogKind::Open, "PDF", "*.pdf", options};
}

TEST(RememberedPath, OpensInTheLastConfirmedPathsFolderWithItsNameAndMovesTheCurrentFolderThere)
{
    TRememberedPath remembered(Dialog(HideReadOnly));
    EXPECT_EQ(remembered.Folder(), "") << "the current folder while nothing is confirmed";
    EXPECT_EQ(remembered.Name(), "");

    EXPECT_EQ(remembered.Confirm(Folder + "Vol.1.pdf"), Folder);
    EXPECT_EQ(remembered.FileName(), Folder + "Vol.1.pdf");
    EXPECT_EQ(remembered.Folder(), Folder);
    EXPECT_EQ(remembered.Name(), "Vol.1.pdf");

    EXPECT_EQ(remembered.Confirm(Other + "top.pdf"), Other) << "a root keeps its delimiter";
    EXPECT_EQ(remembered.Name(), "top.pdf");
}

TEST(RememberedPath, ADialogThatKeepsTheCurrentFolderStillRemembersThePath)
{
    TRememberedPath remembered(Dialog(NoChangeDir));
    EXPECT_EQ(remembered.Confirm(Folder + "Vol1.pdf"), std::nullopt);
    EXPECT_EQ(remembered.Folder(), Folder);
    EXPECT_EQ(remembered.Name(), "Vol1.pdf");
}

} // namespace
