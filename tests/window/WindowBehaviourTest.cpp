// What every window must do, written once and run on each toolkit's real window through its
// driver: the layout, the keys, the runs and their boxes, the file dialogs.

#include <csignal>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#ifdef VELMORIA_STANDARD
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#endif

#include "form/FailureText.h"
#include "form/InsertionFile.h"
#include "form/PasswordBoxDescription.h"
#include "form/StandardText.h"
#include "run/PatchError.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"
#include "tests/window/WindowDriver.h"

namespace fs = std::filesystem;

namespace {

using enum TComponentId;
using TKey = TWindowDriver::TKey;
using TIcon = TWindowDriver::TIcon;

// The marker a run looks for, /ViewerPreferences<<, sits in a body with no cross-reference table,
// so only the text insertion can handle this input. It is 64 bytes long, newlines included.
const std::string Pdf = "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\n";
// Pdf with /PageDirection/R2L put in directly after /ViewerPreferences<<. Those are 18 bytes, the
// 18 by which the size checks on large files expect the output to grow.
const std::string Patched =
    "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</PageDirection/R2L/FitWindow true>>>>\n";
const std::string Completed = "完了しました。";

// A file large enough that the run handles events several times.
std::string LargeInput() { return std::string(2 << 20, 'x') + Pdf; }

class WindowBehaviour : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the window goes before the folder whose files it
    // was working on.
    TTempDir dir;
    // Taken before the window exists. The current folder belongs to the whole process, and a
    // confirmed file dialog moves it.
    const fs::path previousFolder = fs::current_path();
    std::unique_ptr<TWindowDriver> window = MakeWindowDriver();

    // Runs before the members are destroyed, so the process has left the test's folder by the time
    // dir goes. Windows refuses to remove a folder that is some process's current one, and later
    // tests would start in the wrong place.
    void TearDown() override { fs::current_path(previousFolder); }

    void SetPaths(const std::string& input, const std::string& output)
    {
        window->SetText(Edit1, input);
        window->SetText(Edit2, output);
    }
    // `name` inside `folder` of the test's folder, with the system's separator.
    std::string Inside(const std::string& folder, const std::string& name) const
    {
        // Joined as paths rather than as text: on Windows operator/ puts in a backslash, which is
        // what a path coming back from a dialog there holds.
        return TextOf(PathOf(dir.Path(folder)) / PathOf(name));
    }
    void ExpectBox(std::size_t index, const std::string& text, TIcon icon) const
    {
        const std::vector<TWindowDriver::TBox> boxes = window->Boxes();
        // A failed ASSERT returns from this function only, so it guards the indexing below but
        // does not stop the calling test. Callers that index the boxes themselves need an ASSERT
        // of their own.
        ASSERT_GT(boxes.size(), index);
        EXPECT_EQ(boxes[index].caption, window->Title());
        EXPECT_EQ(boxes[index].text, text);
        EXPECT_EQ(boxes[index].icon, icon);
        EXPECT_EQ(boxes[index].buttons, std::vector<std::string>{"OK"});
    }
};

TEST_F(WindowBehaviour, ComponentsAreLaidOutByTheRuleWithTheirCaptionsAndCursors)
{
    const TFormScaling scale = window->Scaling();
    for (const TComponentDescription& c : Form1Description.components) {
        SCOPED_TRACE(c.name);
        const TBounds& b = c.bounds;
        // Left, top, width and height are scaled each by itself. Scaling the right edge and
        // subtracting could round to a different width.
        EXPECT_EQ(window->Bounds(c.id),
                  (TBounds{scale(b.left), scale(b.top), scale(b.width), scale(b.height)}));
        EXPECT_EQ(window->Text(c.id), c.caption) << "the edit boxes are empty at start";
        EXPECT_EQ(window->ShowsHandCursor(c.id), c.kind == TComponentKind::Button);
    }
}

TEST_F(WindowBehaviour, TabVisitsTheControlsInOrderFromTheFirst)
{
    // The focus is meaningful only in an active window, so the window is shown before the first
    // stop is checked.
    window->Show();
    const std::vector<const TComponentDescription*> stops = Form1Description.TabStops();
    EXPECT_EQ(window->Focused(), stops.front()->id);
    // Runs up to and including the number of stops so that the last Tab must wrap round: with
    // three stops the expected indices are 1, 2, 0.
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        window->Press(TKey::Tab);
        EXPECT_EQ(window->Focused(), stops[i % stops.size()]->id) << stops[i % stops.size()]->name;
    }
}

TEST_F(WindowBehaviour, EnterAndSpaceClickAFocusedButtonAndEnterInAPathBoxStartsNothing)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    window->Show();
    // Four presses in all, two keys in two path boxes. The checks after the loop cover them
    // together, since a single started run would leave an output file and a box behind.
    for (TKey key : {TKey::Return, TKey::KeypadEnter}) {
        // Also right after a button had the focus, and with it the look of the default button.
        window->Focus(Button3);
        // Moves the focus off the button by keyboard, as a user would, before the path box takes
        // it.
        window->Press(TKey::Tab);
        for (TComponentId box : {Edit1, Edit2}) {
            window->Focus(box);
            window->Press(key);
        }
    }
    EXPECT_FALSE(fs::exists(PathOf(dir.Path("out.pdf"))));
    EXPECT_TRUE(window->Boxes().empty());

    for (TKey key : {TKey::Return, TKey::KeypadEnter, TKey::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        // Clears the output of the key before, so that the file found below can only come from
        // this press. Removing a file that is not there is no error, which the first pass relies
        // on.
        fs::remove(PathOf(dir.Path("out.pdf")));
        const std::size_t before = window->Boxes().size();
        window->Focus(Button3);
        window->Press(key);
        EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
        EXPECT_EQ(window->Boxes().size(), before + 1);
    }
}

TEST_F(WindowBehaviour, RunButtonPatchesThePathsInTheBoxesAndShowsTheNotice)
{
    WriteFile(dir.Path("本.pdf"), Pdf); // outside every ANSI code page but Japanese
    SetPaths(dir.Path("本.pdf"), dir.Path("本-rtl.pdf"));
    window->Click(Button3);

    EXPECT_EQ(ReadFile(dir.Path("本-rtl.pdf")), Patched);
    ASSERT_EQ(window->Boxes().size(), 1u);
    ExpectBox(0, Completed, TIcon::None);
    // Compared with the full UTF-8 path, so a lossy conversion on the way into the edit box or
    // back would show here too.
    EXPECT_EQ(window->Text(Edit1), dir.Path("本.pdf")) << "the boxes stay as they were";
    EXPECT_EQ(window->Text(Edit2), dir.Path("本-rtl.pdf"));
}

TEST_F(WindowBehaviour, AFailureGoesToTheErrorBoxAndTheWindowCarriesOn)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    // The input is good and the output path empty, so the failure comes from creating the output.
    SetPaths(dir.Path("in.pdf"), "");
    window->Click(Button3);
    ASSERT_EQ(window->Boxes().size(), 1u);
    // The two spaces in a row are right: the empty output name stands between them.
    ExpectBox(0, "ファイル  を作成できません.", TIcon::Stop);

    window->SetText(Edit2, dir.Path("out.pdf"));
    window->Click(Button3);
    // The same window and input succeed once the output path is filled in, so the failed run has
    // not kept the input held.
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
    EXPECT_EQ(window->Boxes().size(), 2u);
}

// A failure that is no file's is told in the window's language, never in a library's words.
TEST_F(WindowBehaviour, AFailureOfNoFileIsToldInJapanese)
{
    // Three kinds of throw: an exception whose own text must not reach the box, one with a message
    // of its own for lack of memory, and a value that is no std::exception at all, which only a
    // catch-all can stop.
    window->Handle([] { throw std::runtime_error("vector::_M_range_check"); });
    window->Handle([] { throw std::bad_alloc(); });
    window->Handle([] { throw 7; });
    ExpectBox(0, std::string(FailureText::Unexpected) + ".", TIcon::Stop);
    ExpectBox(1, std::string(FailureText::OutOfMemory) + ".", TIcon::Stop);
    ExpectBox(2, std::string(FailureText::Unexpected) + ".", TIcon::Stop);
}

TEST_F(WindowBehaviour, AnInputThatNamesNoFileDoesNothingVisible)
{
    // A folder with a file's name: it exists, so a test for existence alone would let it through
    // as an input.
    fs::create_directory(PathOf(dir.Path("folder.pdf")));
    for (const std::string& input :
         {std::string(), dir.Path("missing.pdf"), dir.Path("folder.pdf")}) {
        SetPaths(input, dir.Path("out.pdf"));
        window->Click(Button3);
        EXPECT_FALSE(fs::exists(PathOf(dir.Path("out.pdf")))) << input;
    }
    // Checked once for all three inputs, as boxes add up over the test.
    EXPECT_TRUE(window->Boxes().empty());
}

TEST_F(WindowBehaviour, ClickOnRunDuringARunStartsANestedRun)
{
    // The input must be large: the action given to Later runs when the outer run first handles
    // events, and the first run has to be still holding in.pdf then.
    WriteFile(dir.Path("in.pdf"), LargeInput());
    WriteFile(dir.Path("other.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    // Counts the action's calls. Had it run after the outer run instead of inside it, the box
    // order below would differ; had it not run at all, this says so directly.
    int nested = 0;
    window->Later([&] {
        ++nested; // same input: refused while the first run holds it
        window->Click(Button3);
        EXPECT_EQ(window->Boxes().size(), 1u);
        // Changes the edit boxes while the outer run is under way. That run must go on with the
        // paths it started with, which the size of out.pdf confirms at the end.
        SetPaths(dir.Path("other.pdf"), dir.Path("other-out.pdf")); // other files: completes
        window->Click(Button3);
        EXPECT_EQ(window->Boxes().size(), 2u);
    });
    window->Click(Button3);

    ASSERT_EQ(nested, 1);
    ASSERT_EQ(window->Boxes().size(), 3u);
    // Boxes come in the order the runs end: the refused nested run, the nested run on the other
    // files, and last the outer run, which cannot finish before the action returns.
    ExpectBox(0, "ファイル " + dir.Path("in.pdf") + " は開けません.", TIcon::Stop);
    ExpectBox(1, Completed, TIcon::None);
    ExpectBox(2, Completed, TIcon::None);
    EXPECT_EQ(ReadFile(dir.Path("other-out.pdf")), Patched);
    // 2097152 filler bytes and the 64 of Pdf, plus the 18 inserted, make 2097234. A nested run
    // that disturbed the outer one's output would change this.
    EXPECT_EQ(fs::file_size(PathOf(dir.Path("out.pdf"))), LargeInput().size() + 18);
}

TEST_F(WindowBehaviour, ClosingTheWindowDuringARunFinishesTheOutputAndEndsTheProgram)
{
    WriteFile(dir.Path("in.pdf"), LargeInput());
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    window->Show();
    // Two steps are needed. The outer action runs in the event loop and queues the close just
    // before it clicks, so the close is handled inside the run. Queued together from here, it
    // could come before the run had begun.
    window->Later([&] {
        window->Later([&] { window->Close(); });
        window->Click(Button3);
    });
    // Closing in the middle of a run still counts as a normal end, with status 0, unlike the end
    // by a signal in the next test.
    EXPECT_EQ(window->RunEventLoop(), 0);
    EXPECT_TRUE(window->Terminated());
    EXPECT_TRUE(window->Boxes().empty()) << "the notice closes by itself";
    // The full size shows that the run went on to its end after the close instead of leaving a
    // cut-off file.
    EXPECT_EQ(fs::file_size(PathOf(dir.Path("out.pdf"))), LargeInput().size() + 18);
}

TEST_F(WindowBehaviour, AnInterruptedRunEndsTheProgramWithoutABox)
{
    // Thrown from inside the event loop, because the exit status is seen as that loop's return
    // value.
    window->Later([&] { window->Handle([] { throw EPatchInterrupted(SIGTERM); }); });
    // The shell's convention for a program ended by a signal: SIGTERM is 15, so the status is 143.
    EXPECT_EQ(window->RunEventLoop(), 128 + SIGTERM);
    EXPECT_TRUE(window->Boxes().empty());
}

TEST_F(WindowBehaviour, OpenDialogPutsTheChosenFullPathIntoTheInputBox)
{
    WriteFile(dir.Path("巻1.pdf"), "%PDF");
    window->AnswerDialogsWith(dir.Path("巻1.pdf"));
    window->Click(Button1);
    EXPECT_EQ(window->DialogNames().size(), 1u);
    EXPECT_EQ(window->Text(Edit1), dir.Path("巻1.pdf"));
    // For a path that ends in a separator, parent_path() just drops the separator, which gives the
    // form that current_path() returns.
    EXPECT_EQ(fs::current_path(), PathOf(dir.Path("")).parent_path()) << "the folder it ended in";
    EXPECT_TRUE(window->Boxes().empty());
}

TEST_F(WindowBehaviour, OpenDialogAcceptsANameOfAFileThatDoesNotExist)
{
    window->AnswerDialogsWith(dir.Path("missing.pdf"));
    window->Click(Button1);
    EXPECT_EQ(window->Text(Edit1), dir.Path("missing.pdf"));
    EXPECT_TRUE(window->Boxes().empty()) << "no question";
}

TEST_F(WindowBehaviour, SaveDialogForcesThePdfExtensionButRemembersTheNameAsChosen)
{
    // The chosen name also has a dot in it: "1" is taken for an extension and replaced, so Vol.1
    // becomes Vol.pdf, not Vol.1.pdf.
    WriteFile(dir.Path("Vol.1"), "exists"); // no question about an existing file
    window->AnswerDialogsWith(dir.Path("Vol.1"));
    window->Click(Button2);
    EXPECT_EQ(window->Text(Edit2), dir.Path("Vol.pdf"));
    EXPECT_TRUE(window->Boxes().empty());

    window->SetText(Edit2, "typed.txt"); // a typed path gets no ".pdf"
    window->AnswerDialogsWith("");
    window->Click(Button2);
    // One entry for each dialog so far. The second shows Vol.1, neither the Vol.pdf put into the
    // edit box nor the typed.txt that replaced it.
    EXPECT_EQ(window->DialogNames(), (std::vector<std::string>{"", "Vol.1"}))
        << "reopening preselects the name last confirmed";
    EXPECT_EQ(window->Text(Edit2), "typed.txt") << "cancel changes nothing";

    fs::create_directory(PathOf(dir.Path("My.Books")));
    // The name itself has no dot, so .pdf is appended. Searching the whole path for the last dot
    // would cut it at the folder and give My.pdf.
    window->AnswerDialogsWith(Inside("My.Books", "Vol1"));
    window->Click(Button2);
    EXPECT_EQ(window->Text(Edit2), Inside("My.Books", "Vol1.pdf"))
        << "a folder's dot is no extension";
}

TEST_F(WindowBehaviour, CancelLeavesTheBoxAndTheCurrentFolderAsTheyWere)
{
    window->SetText(Edit1, "a.pdf");
    // No answer has been set, so both dialogs are cancelled. The second is there to show that the
    // first left no name behind.
    window->Click(Button1);
    window->Click(Button1);
    EXPECT_EQ(window->DialogNames(), (std::vector<std::string>{"", ""})) << "nothing remembered";
    EXPECT_EQ(window->Text(Edit1), "a.pdf");
    EXPECT_EQ(fs::current_path(), previousFolder);
}

TEST_F(WindowBehaviour, RelativePathTypedAfterAConfirmIsReadFromTheDialogsFolder)
{
    // Not a whole PDF, only the text the insertion looks for, and with an empty dictionary: the
    // key must go in correctly with nothing after it.
    WriteFile(dir.Path("in.pdf"), "<</ViewerPreferences<<>>>>");
    window->AnswerDialogsWith(dir.Path("in.pdf"));
    window->Click(Button1);
    // Both paths are relative. They resolve against the current folder, which the confirmed dialog
    // has just moved to the test's folder.
    SetPaths("in.pdf", "out.pdf");
    window->Click(Button3);
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "<</ViewerPreferences<</PageDirection/R2L>>>>");
    ExpectBox(0, Completed, TIcon::None);
}

TEST_F(WindowBehaviour, CheckBoxIsOffAtStartSpaceTogglesItAndEnterOnItStartsNothing)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    window->Show();
    EXPECT_FALSE(window->Checked(CheckBox1));
    window->Focus(Button3);
    window->Press(TKey::Tab);
    EXPECT_EQ(window->Focused(), CheckBox1) << "after Button3";
    // Enter is pressed in both states. It must not toggle the box either: if it did, the first
    // Enter would clear it, the second Space would tick it again, and the check for false would
    // fail.
    for (bool checked : {true, false}) {
        window->Press(TKey::Space);
        EXPECT_EQ(window->Checked(CheckBox1), checked);
        window->Press(TKey::Return);
    }
    EXPECT_FALSE(fs::exists(PathOf(dir.Path("out.pdf"))));
    EXPECT_TRUE(window->Boxes().empty());
}

#ifdef VELMORIA_STANDARD
// Reads the file back through libqpdf, so the value is the one a PDF reader finds by following the
// newest revision, not just text somewhere in the file. A missing key comes back as "null".
std::string DirectionOf(const std::string& path, const char* password = nullptr)
{
    QPDF pdf;
    pdf.processFile(TextOf(PathOf(path)).c_str(), password);
    return pdf.getRoot().getKey("/ViewerPreferences").getKey("/Direction").unparse();
}
#endif

TEST_F(WindowBehaviour, TheCheckBoxChoosesTheStandardMode)
{
    const std::string inline_ = SmallPdf("/ViewerPreferences<</FitWindow true>>");
    std::string damaged = inline_;
    // The searched text is 10 characters long with its newline, so this overwrites the first digit
    // of the offset and leaves the file's length as it was.
    damaged[damaged.rfind("startxref\n") + 10] = '9'; // a wrong offset
    const std::string rightToLeft = SmallPdf("/ViewerPreferences <</Direction /R2L>>");
    const std::string certified =
        SmallPdf("/Perms <</DocMDP <</Reference [<</TransformMethod /DocMDP /TransformParams "
                 "<</P 1>>>>]>>>>");
    std::string inserted = inline_;
    // 20 is the length of /ViewerPreferences<<, so the key lands just inside the dictionary, where
    // the insertion writes it.
    inserted.insert(inserted.find("/ViewerPreferences<<") + 20, "/PageDirection/R2L");
    const std::string signedPdf = SmallPdf("/AcroForm <</Fields [] /SigFlags 3>>");
    const std::string leftToRight = SmallPdf("/ViewerPreferences 7 0 R");
    // Duplicated keys in the form dictionary, which libqpdf warns of and the update leaves alone.
    const std::string twoWarnings =
        SmallPdf("/AcroForm 8 0 R", "<</Fields [] /Fields [] /DA () /DA ()>>");

    // How the output is judged: equal to inserted, input plus more bytes, equal to the input, no
    // file at all, or inline_ plus more bytes although the input was something else.
    enum TOutcome { Insertion, Revision, Identical, Refused, OriginalRevised };
    const struct {
        const char* name;
        // A reference to one of the strings above, which outlive the table. The expected box text
        // is put together on the spot and so is held by value.
        const std::string& input;
        bool checked;
        TOutcome outcome;
        std::string box;
    } cases[] = {
        {"off", inline_, false, Insertion, Completed},
        {"on", inline_, true, Revision, Completed},
        {"damaged", damaged, true, Refused,
         "ファイル " + dir.Path("damaged.pdf") +
             " は壊れているか、PDF として読めません。何も書き込んでいません."},
        {"certified", certified, true, Refused,
         "ファイル " + dir.Path("certified.pdf") +
             " は変更を一切認めない認証付きの PDF です。何も書き込んでいません."},
        {"rtl", rightToLeft, true, Identical,
         Completed + "\nすでに /Direction /R2L と書かれているため、出力は入力と同じ内容です。"},
        // The mode's warnings, each in the window's words.
        {"signed", signedPdf, true, Revision,
         Completed +
             "\n署名付きのファイルです。署名は有効なままですが、追加した部分には及びません。"},
        {"l2r", leftToRight, true, Revision,
         Completed + "\n/Direction /L2R を /R2L に置き換えました。"},
        {"earlier", twoWarnings, true, Revision,
         Completed +
             "\nこのファイルには libqpdf の警告がすでに 2 件あります。警告の出た部分には手を"
             "加えていません。"},
        // The insertion's own output: its original, then the revision.
        {"inserted", inserted, true, OriginalRevised,
         Completed + "\n入力は /PageDirection/R2L を書き足した出力でした。書き足す前の元のファイル"
                     "に改訂を追加しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name becomes the file name, so the paths written out in the expected texts
        // for "damaged" and "certified" must change along with those names. Each case has its own
        // output too, so a file that exists was written by this very run.
        const std::string input = dir.Path(std::string(c.name) + ".pdf");
        const std::string output = dir.Path(std::string(c.name) + "-out.pdf");
        WriteFile(input, c.input);
        SetPaths(input, output);
        window->SetChecked(CheckBox1, c.checked);
        const std::size_t before = window->Boxes().size();
        window->Click(Button3);
        ASSERT_EQ(window->Boxes().size(), before + 1);
        // A copy, since Boxes() returns a temporary vector and a pointer or iterator into it would
        // not outlive this statement.
        const TWindowDriver::TBox box = window->Boxes().back();
        EXPECT_EQ(ReadFile(input), c.input) << "the input keeps every byte";
#ifndef VELMORIA_STANDARD
        if (c.checked) { // this build lacks the mode: it says so, and nothing is written
            EXPECT_EQ(box.text, std::string(StandardUnavailable) + ".");
            EXPECT_EQ(box.icon, TIcon::Stop);
            EXPECT_FALSE(fs::exists(PathOf(output)));
            continue;
        }
#endif
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.icon, c.outcome == Refused ? TIcon::Stop : TIcon::None);
        switch (c.outcome) {
        case Insertion:
            EXPECT_EQ(ReadFile(output), inserted);
            break;
        case Identical:
            EXPECT_EQ(ReadFile(output), c.input);
            break;
        case Refused:
            EXPECT_FALSE(fs::exists(PathOf(output)));
            break;
        case Revision:
        case OriginalRevised: {
            // For the "inserted" case the output must begin with the file as it was before the
            // insertion. That is 18 bytes shorter than the input and differs from it right after
            // /ViewerPreferences<<.
            const std::string& original = c.outcome == Revision ? c.input : inline_;
            const std::string written = ReadFile(output);
            // Strictly greater: an output that merely copied the original would pass the prefix
            // check below.
            EXPECT_GT(written.size(), original.size());
            EXPECT_EQ(written.substr(0, original.size()), original)
                << "the original, then a revision";
#ifdef VELMORIA_STANDARD
            EXPECT_EQ(DirectionOf(output), "/R2L");
#endif
            break;
        }
        }
    }

    // The insertion on its own output inserts again, and the notice says that it did.
    const std::string again = dir.Path("again.pdf");
    WriteFile(dir.Path("marked.pdf"), inserted);
    SetPaths(dir.Path("marked.pdf"), again);
    window->SetChecked(CheckBox1, false);
    window->Click(Button3);
    std::string twice = inserted;
    // The same position as before, so the new key goes in front of the one already there and the
    // dictionary holds it twice.
    twice.insert(twice.find("/ViewerPreferences<<") + 20, "/PageDirection/R2L");
    EXPECT_EQ(ReadFile(again), twice);
#ifdef VELMORIA_STANDARD
    EXPECT_EQ(window->Boxes().back().text, Completed + "\n" + AlreadyMarkedText);
#else
    EXPECT_EQ(window->Boxes().back().text, Completed);
#endif
}

#ifdef VELMORIA_STANDARD
// `pdf` encrypted so that it opens only with a password.
std::string WithPassword(const std::string& pdf, const std::string& path)
{
    QPDF read;
    // libqpdf reads from this buffer without copying it, so pdf has to stay alive until the writer
    // is done. A temporary passed by the caller does, to the end of the call's full expression.
    read.processMemoryFile("small", pdf.data(), pdf.size());
    const std::string name = TextOf(PathOf(path)); // the writer keeps the pointer
    QPDFWriter writer(read, name.c_str());
    // The user password comes first, then the owner's. As the user password is not empty, opening
    // the file without one fails.
    writer.setR6EncryptionParameters("sec ret", "owner", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
    writer.write();
    // Returns the bytes from the disk because this encryption uses random values: encrypting the
    // same PDF again would give a different file, useless for comparing.
    return ReadFile(path);
}

// The standard mode touches an existing output only once its plan is made and read back: a
// refused input leaves yesterday's finished book as it was, and the box says nothing was written.
// (A file that needs a password asks for it: see the next test.)
TEST_F(WindowBehaviour, ARefusedStandardRunLeavesAnExistingOutputAsItWas)
{
    std::string damaged = SmallPdf("/ViewerPreferences<</FitWindow true>>");
    damaged[damaged.rfind("startxref\n") + 10] = '9';
    const struct {
        const char* name;
        std::string input;
        std::string box;
    } cases[] = {
        {"certified",
         SmallPdf("/Perms <</DocMDP <</Reference [<</TransformMethod /DocMDP /TransformParams "
                  "<</P 1>>>>]>>>>"),
         " は変更を一切認めない認証付きの PDF です。何も書き込んでいません."},
        {"damaged", damaged, " は壊れているか、PDF として読めません。何も書き込んでいません."},
    };
    const std::string book = SmallPdf("/ViewerPreferences <</Direction /R2L>>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.Path(std::string(c.name) + ".pdf");
        const std::string output = dir.Path("book.pdf");
        WriteFile(input, c.input);
        // Written anew for each case, so damage done by one refused run cannot hide in the next.
        WriteFile(output, book);
        SetPaths(input, output);
        window->SetChecked(CheckBox1, true);
        window->Click(Button3);
        // Had no box come up at all, the index would wrap round to the largest size_t and
        // ExpectBox would fail on its bounds check rather than read past the end.
        ExpectBox(window->Boxes().size() - 1, "ファイル " + input + c.box, TIcon::Stop);
        EXPECT_EQ(ReadFile(output), book) << "yesterday's book keeps every byte";
    }
}
#endif

#ifdef VELMORIA_STANDARD
// With the check box ticked, a file that needs a password asks for it in the password box, with
// the entry masked and empty: a wrong one is told and asked again, the right one runs. A cancel,
// at once or after a wrong password, writes nothing and leaves an existing output as it was, and
// no box follows it.
TEST_F(WindowBehaviour, AFileThatNeedsAPasswordAsksForItAndRunsWithTheRightOne)
{
    const std::string input = dir.Path("password.pdf");
    const std::string output = dir.Path("book.pdf");
    const std::string locked =
        WithPassword(SmallPdf("/ViewerPreferences<</FitWindow true>>"), input);
    const std::string book = SmallPdf("/ViewerPreferences <</Direction /R2L>>");
    // Builds the box expected from the form's own description, so changed captions need no change
    // here. Only the question differs between a first request and one after a wrong password.
    const auto asked = [&](bool afterWrongPassword) {
        const TPasswordBoxDescription& box = PasswordBoxDescription;
        return TWindowDriver::TPasswordBox{
            box.caption,
            {box.Part(TPasswordPart::Label1).caption, input, PasswordQuestion(afterWrongPassword)},
            true,
            {box.Part(TPasswordPart::Button1).caption, box.Part(TPasswordPart::Button2).caption},
            ""};
    };
    // Expects one box for each entry of afterWrong, counted from index from: {false, true} means a
    // first request, then one that tells of a wrong password. The exact count also catches a
    // request too many.
    const auto expectAsked = [&](std::size_t from, const std::vector<bool>& afterWrong) {
        const std::vector<TWindowDriver::TPasswordBox> boxes = window->PasswordBoxes();
        ASSERT_EQ(boxes.size(), from + afterWrong.size());
        for (std::size_t i = 0; i < afterWrong.size(); ++i) {
            SCOPED_TRACE(i);
            const TWindowDriver::TPasswordBox& shown = boxes[from + i];
            const TWindowDriver::TPasswordBox expected = asked(afterWrong[i]);
            EXPECT_EQ(shown.caption, expected.caption);
            EXPECT_EQ(shown.lines, expected.lines);
            EXPECT_TRUE(shown.masked);
            EXPECT_EQ(shown.buttons, expected.buttons);
            EXPECT_EQ(shown.typed, "") << "no earlier password is shown again";
        }
    };
    SetPaths(input, output);
    window->SetChecked(CheckBox1, true);

    const struct {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        bool outputExists;
        std::vector<bool> afterWrong;
    } cancels[] = {
        {"cancelled", {std::nullopt}, true, {false}},
        {"cancelled after a wrong one", {"sec", std::nullopt}, true, {false, true}},
        {"cancelled with no output", {std::nullopt}, false, {false}},
    };
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.name);
        // Every case starts without an output, whatever the one before left, and the book is put
        // there only where the case wants it.
        fs::remove(PathOf(output));
        if (c.outputExists)
            WriteFile(output, book);
        const std::size_t before = window->PasswordBoxes().size();
        window->AnswerPasswordBoxesWith(c.answers);
        window->Click(Button3);
        expectAsked(before, c.afterWrong);
        // Holds over all the cancelled runs so far, and is why exactly one message box is expected
        // after the successful run below.
        EXPECT_TRUE(window->Boxes().empty()) << "a cancel is not told";
        if (c.outputExists)
            EXPECT_EQ(ReadFile(output), book) << "yesterday's book keeps every byte";
        else
            EXPECT_FALSE(fs::exists(PathOf(output)));
    }

    WriteFile(output, book);
    const std::size_t before = window->PasswordBoxes().size();
    window->AnswerPasswordBoxesWith({"sec re", "sec ret"});
    window->Click(Button3);
    // The cancelled runs brought up 1 + 2 + 1 = 4 password boxes, so these two make 6.
    expectAsked(before, {false, true});
    ASSERT_EQ(window->Boxes().size(), 1u);
    ExpectBox(0, Completed, TIcon::None);
    const std::string written = ReadFile(output);
    EXPECT_EQ(written.substr(0, locked.size()), locked) << "the input, then a revision";
    // Needs the password as well: the revision is appended to the encrypted bytes, so the result
    // is still locked.
    EXPECT_EQ(DirectionOf(output, "sec ret"), "/R2L");
    EXPECT_EQ(ReadFile(input), locked);
}
#endif

TEST_F(WindowBehaviour, ADroppedFileGoesIntoTheBoxUnderItOrElseIntoTheInputBox)
{
    // 132 characters, 144 bytes in UTF-8, with a space and a full-width slash, which is an
    // ordinary character in a name and must not be taken for a separator.
    const std::string japanese = dir.Path(std::string(120, 'x') + "／第1巻 右綴じ.pdf");
    const struct {
        std::vector<std::string> paths;
        TComponentId on, into;
    } cases[] = {
        {{dir.Path("a.pdf")}, Edit1, Edit1},
        {{dir.Path("b.pdf")}, Edit2, Edit2},
        {{dir.Path("c.pdf")}, Button3, Edit1},
        {{dir.Path("d.pdf")}, Image1, Edit1},
        {{dir.Path("first.pdf"), dir.Path("second.pdf")}, Edit2, Edit2},
        {{dir.Path("folder")}, Edit1, Edit1}, // taken as any path; a run then reports it
        {{japanese}, Edit2, Edit2},
    };
    for (const auto& c : cases) {
        window->Drop(c.paths, c.on);
        // Of several files dropped together only the first is taken.
        EXPECT_EQ(window->Text(c.into), c.paths.front());
    }
    EXPECT_TRUE(window->Boxes().empty());
}

} // namespace
