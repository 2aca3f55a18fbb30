/*
 * Checks the XML writer and the password-protected zip archive. TXmlDocument's output is compared
 * byte for byte, and attribute values it writes are parsed back by pugixml with XmlParseOptions to
 * the same text. ZipWriteEntry adds or replaces one named entry in an archive given as bytes,
 * empty for a new one, and ZipReadEntry reads one entry back under a password and a size limit,
 * reporting failure through its result and an error text. Where python3, zip and unzip are
 * installed, archives also pass between those tools and this code in both directions.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "xmldocument.h"
#include "ziparchive.h"

namespace {

// The one password every archive here is written and read with; its last bytes lie outside ASCII,
// and the tool scripts receive it as hex.
const QByteArray kPassword = QByteArray("$9F,$5C,$E1,$3B,$08,$D7,$AE,Lp-Yx,") + QByteArray("\xBA\xA3\xD4\xC2");

bool HaveTool(const char* name)
{
    // Looks the program up on the executable search path; an empty result means it is not
    // installed.
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

QByteArray RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    // Waits up to 30 seconds and returns only the standard output; the exit code is handed back
    // only when a pointer is given.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

}  // namespace

TEST(XmlDocument, WritesTheExactBytes)
{
    TXmlDocument doc;
    TXmlNode* root = doc.SetRoot("GanttData");
    TXmlNode* chart = root->AddChild("GanttChart");
    chart->SetAttribute("B", QStringLiteral("1"));
    chart->SetAttribute("A", QStringLiteral("a&b<c>d\"e'f"));
    chart->SetAttribute("B", QStringLiteral("2"));  // replaced in place, order kept
    chart->AddChild("DateLines")->SetAttribute("X", QStringLiteral("line1\r\nline2\tend"));
    root->AddChild("Col");

    // A UTF-8 byte order mark, the declaration, CRLF line ends and two spaces of indent per level;
    // an empty element closes itself and attributes keep the order they were first set in.
    // Ampersand, less than, greater than and double quote become entities while the single quote
    // stays, and CR, LF and tab become character references so that a parser reads them back
    // unchanged.
    const QByteArray expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                "<GanttData>\r\n"
                                "  <GanttChart B=\"2\" A=\"a&amp;b&lt;c&gt;d&quot;e'f\">\r\n"
                                "    <DateLines X=\"line1&#13;&#10;line2&#9;end\"/>\r\n"
                                "  </GanttChart>\r\n"
                                "  <Col/>\r\n"
                                "</GanttData>\r\n";
    EXPECT_EQ(doc.SaveToBytes(), expected);
}

TEST(XmlDocument, AttributeValuesReadBackUnchanged)
{
    // Texts that a normalising parser would change: line breaks, tabs, entities, blanks,
    // characters outside ASCII.
    const QStringList values = {QStringLiteral("a\r\nb"), QStringLiteral("\t x \t"), QStringLiteral("\n"),
                                QStringLiteral("&amp; <>\"'"), QStringLiteral("海月 é"), QString()};
    TXmlDocument doc;
    TXmlNode* root = doc.SetRoot("R");
    // One element per value, in list order, so the parsed elements can be matched by position.
    for (int i = 0; i < values.size(); ++i)
        root->AddChild("E")->SetAttribute("V", values[i]);
    const QByteArray bytes = doc.SaveToBytes();

    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), XmlParseOptions(),
                                   pugi::encoding_utf8));
    int i = 0;
    for (pugi::xml_node e : parsed.document_element().children("E"))
        EXPECT_EQ(QString::fromUtf8(e.attribute("V").value()), values[i++]);
    // Every element came back, including the last one whose value is the empty string.
    EXPECT_EQ(i, values.size());
}

TEST(ZipArchive, RoundTripAndFailures)
{
    // 4000 bytes, well under the 1 MiB limit used for reading.
    const QByteArray data = QByteArray("<x/>").repeated(1000);
    const QByteArray archive = ZipWriteEntry({}, QStringLiteral("data.xml"), data, kPassword);
    QByteArray read;
    QString error;
    ASSERT_TRUE(ZipReadEntry(archive, QStringLiteral("data.xml"), kPassword, 1 << 20, read, error)) << error.toStdString();
    EXPECT_EQ(read, data);

    struct Case {
        const char* what;
        QByteArray archive;
        QString entry;
        QByteArray password;
        qint64 limit;
    } cases[] = {
        {"wrong password", archive, QStringLiteral("data.xml"), QByteArray("secret"), 1 << 20},
        {"missing entry", archive, QStringLiteral("other.xml"), kPassword, 1 << 20},
        {"over the size limit", archive, QStringLiteral("data.xml"), kPassword, 100},
        {"not an archive", QByteArray("PK\x03\x04 garbage"), QStringLiteral("data.xml"), kPassword, 1 << 20},
        {"empty", QByteArray(), QStringLiteral("data.xml"), kPassword, 1 << 20},
    };
    // Each failure must return false, leave read empty although it still holds the data from the
    // read above, and set an error text.
    for (const Case& c : cases) {
        EXPECT_FALSE(ZipReadEntry(c.archive, c.entry, c.password, c.limit, read, error)) << c.what;
        EXPECT_TRUE(read.isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    // Flipping one byte of the compressed data is caught (inflate or checksum).
    QByteArray damaged = archive;
    damaged[60] = static_cast<char>(damaged[60] ^ 0x55);
    EXPECT_FALSE(ZipReadEntry(damaged, QStringLiteral("data.xml"), kPassword, 1 << 20, read, error));
}

// A text of one letter repeated (a pasted log, a run-away import) packs some hundredfold: it is
// read into a buffer of its own size, not into one grown and copied along the way to twice it.
TEST(ZipArchive, AHighlyPackedEntryIsReadIntoABufferOfItsSize)
{
    // 4 MiB of one letter in one attribute; the archive must come out under a hundredth of that
    // size.
    const QByteArray data = "<x a=\"" + QByteArray(4 << 20, 'A') + "\"/>";
    const QByteArray archive = ZipWriteEntry({}, QStringLiteral("data.xml"), data, kPassword);
    ASSERT_LT(archive.size() * 100, data.size());
    QByteArray read;
    QString error;
    ASSERT_TRUE(ZipReadEntry(archive, QStringLiteral("data.xml"), kPassword, 1 << 30, read, error)) << error.toStdString();
    EXPECT_TRUE(read == data);
    // The buffer may exceed the data by less than 64 KiB, far below the doubling that growing it
    // along the way would reach.
    EXPECT_LT(read.capacity(), data.size() + 65536);
}

TEST(ZipArchive, ReplacingAnEntryKeepsTheOthers)
{
    // Writing data.xml a second time replaces it, while extra.bin written in between stays
    // readable; 100 bytes is enough for these short texts.
    QByteArray archive = ZipWriteEntry({}, QStringLiteral("data.xml"), "one", kPassword);
    archive = ZipWriteEntry(archive, QStringLiteral("extra.bin"), "keep me", kPassword);
    archive = ZipWriteEntry(archive, QStringLiteral("data.xml"), "two", kPassword);
    QByteArray read;
    QString error;
    ASSERT_TRUE(ZipReadEntry(archive, QStringLiteral("data.xml"), kPassword, 100, read, error));
    EXPECT_EQ(read, "two");
    ASSERT_TRUE(ZipReadEntry(archive, QStringLiteral("extra.bin"), kPassword, 100, read, error));
    EXPECT_EQ(read, "keep me");
}

TEST(ZipArchive, OtherToolsReadOursAndWeReadTheirs)
{
    // Skips rather than fails when any of the three tools is not installed.
    if (!HaveTool("python3") || !HaveTool("unzip") || !HaveTool("zip"))
        GTEST_SKIP() << "python3, zip or unzip missing";
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.gant"));
    const QByteArray data = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<GanttData/>\r\n";
    {
        QFile f(ours);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ZipWriteEntry({}, QStringLiteral("data.xml"), data, kPassword));
    }
    // The scripts turn the hex back into the password bytes with bytes.fromhex.
    const QString passwordHex = QString::fromLatin1(kPassword.toHex());

    // Python's zipfile with the password.
    const QString readScript = QStringLiteral(
        "import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); i=z.getinfo('data.xml');"
        "assert i.flag_bits & 1 and not i.flag_bits & 0x800 and i.compress_type==8;"
        "sys.stdout.buffer.write(z.read('data.xml', pwd=bytes.fromhex(sys.argv[2])))");
    // The script asserts that the entry is encrypted (flag bit 0), its name not marked as UTF-8
    // (bit 11) and its method deflate (8), then writes the entry read with the password to
    // standard output, which must equal the data.
    EXPECT_EQ(RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), readScript, ours, passwordHex}), data);

    // Info-ZIP unzip -P; QProcess takes its arguments as text, so the raw password bytes
    // go through Python's subprocess.
    int code = -1;
    const QString unzipScript = QStringLiteral(
        "import sys,subprocess; pw=bytes.fromhex(sys.argv[2]);"
        "sys.stdout.buffer.write(subprocess.run([b'unzip',b'-p',b'-P',pw,sys.argv[1].encode(),b'data.xml'],"
        "capture_output=True,check=True).stdout)");
    // check=True makes the script fail when unzip exits non-zero, so exit code 0 together with
    // equal bytes means unzip read the entry.
    EXPECT_EQ(RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), unzipScript, ours, passwordHex}, &code), data);
    EXPECT_EQ(code, 0);

    // An archive made by Info-ZIP's zip with the same password opens here.
    const QString theirs = dir.filePath(QStringLiteral("theirs.gant"));
    {
        QFile plain(dir.filePath(QStringLiteral("data.xml")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        // Fifty copies of the data give zip something to compress.
        plain.write(data.repeated(50));
    }
    const QString zipScript = QStringLiteral(
        "import sys,subprocess,os; os.chdir(sys.argv[1]); pw=bytes.fromhex(sys.argv[2]);"
        "subprocess.run([b'zip',b'-q',b'-P',pw,b'theirs.gant',b'data.xml'],check=True)");
    // The script changes into the temporary folder first, so the archive stores the bare name
    // data.xml.
    RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), zipScript, dir.path(), passwordHex}, &code);
    ASSERT_EQ(code, 0);
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray read;
    QString error;
    ASSERT_TRUE(ZipReadEntry(f.readAll(), QStringLiteral("data.xml"), kPassword, 1 << 20, read, error)) << error.toStdString();
    EXPECT_EQ(read, data.repeated(50));
}
