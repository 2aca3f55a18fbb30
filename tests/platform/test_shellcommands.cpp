// The shell commands start their program with an argument list, and only for what they accept.
#include "shellcommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Swaps in a launcher that records each program with its arguments and reports success, so nothing
// is started; the destructor puts the previous launcher back.
struct Launches {
    QList<QStringList> Runs; // program followed by its arguments
    TShellLauncher Previous;
    Launches()
    {
        Previous = SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            Runs << (QStringList{program} + arguments);
            return true;
        });
    }
    ~Launches() { SetShellLauncher(Previous); }
};

} // namespace

TEST(ShellCommands, OpensOnlyWebAddressesEachAsOneArgument)
{
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://icons.example/icon/1?id=2", true},
        {"HTTP://icons.example/a b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://icons.example/x", false},
        {"https://", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, so Runs holds only that address's launch.
        Launches launches;
        EXPECT_EQ(ShellOpenAddress(QUrl(QString::fromLatin1(c.address))), c.opened) << c.address;
        ASSERT_EQ(launches.Runs.size(), c.opened ? 1 : 0) << c.address;
        if (c.opened) {
            // The address is handed over as the single argument after the program, with its blank
            // percent-encoded.
            EXPECT_EQ(launches.Runs[0].size(), 2) << c.address;
            EXPECT_TRUE(launches.Runs[0][1].startsWith(u"http", Qt::CaseInsensitive));
            EXPECT_FALSE(launches.Runs[0][1].contains(u' ')) << "blanks are encoded";
        }
    }
}

TEST(ShellCommands, ExploresExistingFoldersAndFilesByAbsolutePath)
{
    QTemporaryDir dir;
    // A folder name that begins with a dash and holds shell characters, and a file inside it whose
    // name has a blank.
    const QString odd = dir.filePath(QStringLiteral("-x; rm -rf \"$HOME\""));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString file = odd + QStringLiteral("/a b.png");
    QFile(file).open(QIODevice::WriteOnly);

    Launches launches;
    // Each call accepts only an existing path of its own kind; a missing or empty path is refused,
    // refusals start nothing, and so two launches remain.
    EXPECT_TRUE(ShellExploreFolder(odd));
    EXPECT_TRUE(ShellExploreFile(file));
    EXPECT_FALSE(ShellExploreFolder(file)) << "a file is no folder";
    EXPECT_FALSE(ShellExploreFile(odd)) << "a folder is no file";
    EXPECT_FALSE(ShellExploreFolder(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(ShellExploreFile(QString()));
    ASSERT_EQ(launches.Runs.size(), 2);
    // The odd name stays one argument, whole, and absolute so that it cannot read as an option.
    for (const QStringList& run : launches.Runs) {
        ASSERT_EQ(run.size(), 2);
        // Both runs name the folder: exploring the file opens the folder that holds it, passed as
        // one cleaned absolute path.
        EXPECT_EQ(run[1], QDir::cleanPath(odd));
    }
}
