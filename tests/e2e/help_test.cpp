// Keyloom's help as the program opens it: the pages it names exist with their anchors, their
// links lead somewhere, and the default browser (xdg-open) is handed the page's address.
// The about box's text, and the icon that the program's windows carry.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/keyloom_session.h"
#include "platform/common/process_shell.h"
#include "support/temp_dir.h"
#include "ui/app/about.h"
#include "ui/app/help.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
using ui::aboutText;
using ui::helpUrl;
using ui::openHelp;

// A file that cannot be opened gives an empty string rather than an error, the same as an empty
// file, so callers that need the content check for that themselves.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> idsIn(const std::string& html) {
    std::set<std::string> ids;
    // The \b keeps attributes that merely end in "id", such as grid="x", from counting as ids. The
    // regex needs a name of its own because the iterators below keep a pointer to it.
    const std::regex id(R"re(\bid="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator();
         ++it) {
        ids.insert((*it)[1]);
    }
    return ids;
}

const QString kProgramFolder = QStringLiteral(KEYLOOM_PROGRAM_FOLDER);

struct PageCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    HelpPage page;
    const char* address;  // relative to the help folder
};

// GoogleTest finds this by argument-dependent lookup and shows the address in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.address;
}

class HelpPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(HelpPages, ThePageIsAFileOfTheHelpWithItsAnchor) {
    const QUrl url = helpUrl(GetParam().page, kProgramFolder);
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    const std::filesystem::path file = url.toLocalFile().toStdString();
    EXPECT_EQ(file.parent_path(), std::filesystem::path(KEYLOOM_PROGRAM_FOLDER) / "help");
    // Rebuilds the short form used in the table: a URL ending in help/Keyloomfaq.html#Support
    // gives "Keyloomfaq.html#Support", and one without a fragment gives the bare file name.
    const std::string relative =
        file.filename().string() + (url.hasFragment() ? "#" + url.fragment().toStdString() : "");
    EXPECT_EQ(relative, GetParam().address);
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    if (url.hasFragment()) {
        EXPECT_TRUE(idsIn(readFile(file)).count(url.fragment().toStdString()))
            << file << " has no id " << url.fragment().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, HelpPages,
    ::testing::Values(PageCase{"Operation", HelpPage::kOperation, "Keyloom.html#Operation"},
                      PageCase{"Properties", HelpPage::kProperties, "Keyloom.html#Properties"},
                      PageCase{"Questions", HelpPage::kQuestions, "Keyloomfaq.html"},
                      PageCase{"Home", HelpPage::kHome, "Keyloom.html"},
                      PageCase{"Upgrade", HelpPage::kUpgrade, "Keyloom.html#Upgrade"},
                      PageCase{"Products", HelpPage::kProducts, "Keyloom.html#Products"},
                      PageCase{"Support", HelpPage::kSupport, "Keyloomfaq.html#Support"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, EveryLinkInsideTheHelpLeadsToAFileAndAnchorOfIt) {
    const std::filesystem::path folder = std::filesystem::path(KEYLOOM_PROGRAM_FOLDER) / "help";
    // Unlike the pattern for ids, this one also takes an empty value. Such a link fails below,
    // because the folder joined with an empty name is not a regular file.
    const std::regex href(R"re(\bhref="([^"]*)")re");
    int links = 0;
    for (const char* page : {"Keyloom.html", "Keyloomfaq.html"}) {
        const std::string html = readFile(folder / page);
        ASSERT_FALSE(html.empty()) << page;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), href);
             it != std::sregex_iterator(); ++it, ++links) {
            const std::string target = (*it)[1];
            const auto hash = target.find('#');
            // "#Upgrade" has its hash at 0 and means the page itself. "Keyloomfaq.html#Support"
            // has it at 15, which leaves "Keyloomfaq.html". Without a hash, find gives npos and
            // substr keeps the whole target. A web address would be taken for a file name too and
            // fail, so the pages may only link within the folder.
            const std::string file = hash == 0 ? page : target.substr(0, hash);
            ASSERT_TRUE(std::filesystem::is_regular_file(folder / file))
                << page << " links to " << target << ": no such file";
            if (hash != std::string::npos) {
                // A target that ends in a bare "#" fails here, since idsIn collects no empty ids.
                EXPECT_TRUE(idsIn(readFile(folder / file)).count(target.substr(hash + 1)))
                    << page << " links to " << target << ": no such anchor";
            }
        }
    }
    // Without this the test would pass if the pattern stopped matching, as the loop would then
    // check nothing.
    EXPECT_GT(links, 0);
}

// A stand-in for the default browser's opener, first on PATH: it writes down the address it
// was given. The help hands its pages to the desktop's shell, as in the program.
class FakeOpener {
public:
    FakeOpener() {
        ui::setHelpShell(&m_shell);
        // The script writes its arguments to got.tmp and then renames that to got. As received()
        // waits for got to exist, it cannot read a half-written address.
        m_dir.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + m_dir.file("got.tmp") +
                                    "\" && mv \"" + m_dir.file("got.tmp") + "\" \"" +
                                    m_dir.file("got") + "\"\n");
        chmod(m_dir.file("xdg-open").c_str(), 0755);
        const char* path = getenv("PATH");
        // The folder goes in front so that this xdg-open is found before an installed one. The
        // rest of PATH stays because the script itself needs mv.
        setenv("PATH", (m_dir.path().string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    // The help holds a pointer to m_shell, so it has to be withdrawn before the member is
    // destroyed.
    ~FakeOpener() { ui::setHelpShell(nullptr); }

    // What the opener was given, one argument a line; empty when it was not run in time.
    std::string received() const {
        // The opener is a process of its own and may still be running when openHelp returns, hence
        // the wait. Its result is not used, as the next line looks for the file again.
        eventually([this] { return std::filesystem::exists(m_dir.file("got")); }, 10s);
        return std::filesystem::exists(m_dir.file("got")) ? m_dir.read("got") : std::string();
    }

private:
    TempDir m_dir;
    common::ProcessShell m_shell;
};

TEST(Help, OpeningAPageHandsItsFileAddressToTheDefaultBrowser) {
    const FakeOpener opener;
    openHelp(HelpPage::kOperation, kProgramFolder);
    // canonical() resolves symbolic links and dots in the configured folder, and the newline is
    // the one the script prints after each argument. Comparing the whole text also shows that the
    // opener got a single argument, since a second would add a line.
    const std::string expected = "file://" +
                                 std::filesystem::canonical(KEYLOOM_PROGRAM_FOLDER).string() +
                                 "/help/Keyloom.html#Operation\n";
    EXPECT_EQ(opener.received(), expected) << "xdg-open was not given the Operation page";
}

TEST(Help, AFolderWithBlanksAndNonAsciiLettersGivesAValidAddress) {
    const TempDir tree;
    const std::filesystem::path program = tree.path() / "My Tools é";
    std::filesystem::create_directories(program / "help");
    std::filesystem::copy_file(
        std::filesystem::path(KEYLOOM_PROGRAM_FOLDER) / "help" / "Keyloomfaq.html",
        program / "help" / "Keyloomfaq.html");
    // The Support page lies in Keyloomfaq.html, so a stub is enough for the other page.
    tree.write("My Tools é/help/Keyloom.html", "<html></html>");
    const FakeOpener opener;
    openHelp(HelpPage::kSupport, QString::fromStdString(program.string()));
    const std::string received = opener.received();
    ASSERT_FALSE(received.empty()) << "xdg-open was not run";
    // A blank becomes %20, and é becomes its two UTF-8 bytes, %C3%A9. Only the end of the address
    // is compared because the temporary folder's own path differs from run to run; the newline
    // makes sure that nothing follows the anchor.
    EXPECT_NE(received.find("/My%20Tools%20%C3%A9/help/Keyloomfaq.html#Support\n"),
              std::string::npos)
        << received;
    // The address read back names the file.
    const QUrl url(QString::fromStdString(received).trimmed());
    // toLocalFile decodes the percent signs and leaves out the fragment, which gives back a plain
    // path.
    EXPECT_TRUE(std::filesystem::is_regular_file(url.toLocalFile().toStdString())) << received;
}

TEST(About, TheBoxNamesTheProgramItsVersionAndItsLicence) {
    const std::string text = aboutText().toStdString();
    // rfind with position 0 only tries the start of the text, so the first line must be exactly
    // the name and the version.
    EXPECT_EQ(text.rfind("Keyloom " KEYLOOM_PROJECT_VERSION "\n", 0), 0u) << text;
    EXPECT_NE(text.find("MIT licence"), std::string::npos) << text;
}

TEST(ProgramIcon, TheListWindowCarriesTheProgramsIcon) {
    // No catalogue is written, which makes this a first start. The session is declared before the
    // process so that its folder and tray outlive it.
    KeyloomSession session;
    auto keyloom = session.start({});
    ASSERT_TRUE(eventually([] { return !visibleWindowsTitled("Ostrel Keyloom").empty(); }, 10s))
        << "the list window of a first start did not appear";
    const auto window = visibleWindowsTitled("Ostrel Keyloom").front();
    // openbox gives a window without an icon one of its own: the icon must be ours, which has
    // the solid green of its play mark.
    const std::string icon = runCommand({"xprop", "-id", window, "-notype", "32x", "_NET_WM_ICON"});
    // Each pixel is printed as one ARGB number: 0xff1f8a4c is opaque, with red 1f, green 8a and
    // blue 4c. The message is cut to 200 characters because the property lists the pixels of the
    // whole icon.
    EXPECT_NE(icon.find("0xff1f8a4c"), std::string::npos)
        << "the list window does not carry the program's icon: " << icon.substr(0, 200);
}

}  // namespace
}  // namespace keyloom::testing
