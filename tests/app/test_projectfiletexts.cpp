// Texts with characters that an XML document cannot hold: every text a project file carries
// comes back from a save and an open as the one rule makes it (U+FFFD in place of each such
// character), and such a character in an opened file is replaced and named, never cut short.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttprintoptions.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "humanresource.h"
#include "imagelist.h"
#include "pertchartview.h"
#include "printedproject.h"
#include "projectgenerator.h"

using namespace projectgen;

namespace {

// The first row's cell of the first column of AKind.
TGanttCell* CellOf(const TProject& AProject, TGanttColumnEditorType AKind)
{
    const TGanttChart* chart = AProject.Chart.get();
    for (int c = 0; c < chart->Columns()->Count(); ++c)
        if (chart->Columns()->Items(c)->PropertySelector() == AKind)
            return chart->GetAbsoluteGanttRow(0)->GetGanttCell(c);
    return nullptr;
}

THuman* Person(const TProject& AProject)
{
    return AProject.Chart->HumanResource()->GetItem(0);
}

QString Chars(std::initializer_list<char16_t> AChars)
{
    QString s;
    for (const char16_t c : AChars)
        s += QChar(c);
    return s;
}

// A text to store and what it reads back as.
struct TTextCase {
    const char* Name;
    QString Stored;
    QString Read;
};

std::vector<TTextCase> TextCases()
{
    QString controls = QStringLiteral("<");
    QString controlsRead = controls;
    for (char16_t c = 0; c < 0x20; ++c) {
        controls += QChar(c);
        const bool kept = c == u'\t' || c == u'\n' || c == u'\r';
        controlsRead += kept ? QChar(c) : QChar(0xFFFD);
    }
    controls += QLatin1Char('>');
    controlsRead += QLatin1Char('>');
    return {
        {"every control below the blank", controls, controlsRead},
        {"NUL inside a name", QStringLiteral("Design") + QChar(0) + QStringLiteral("x"),
         QStringLiteral("Design") + QChar(0xFFFD) + QStringLiteral("x")},
        {"U+FFFE and U+FFFF", Chars({u'a', 0xFFFE, u'b', 0xFFFF}), Chars({u'a', 0xFFFD, u'b', 0xFFFD})},
        {"a lone high and a lone low surrogate", Chars({0xD800, u'x', 0xDC00}), Chars({0xFFFD, u'x', 0xFFFD})},
        {"a surrogate pair, with a lone half behind it", Chars({0xD83D, 0xDE00, 0xD83D}), Chars({0xD83D, 0xDE00, 0xFFFD})},
        {"ordinary non-Latin text", QStringLiteral("Планирование — 計画表 ἀρχή \"&<>\" ١٢٣"),
         QStringLiteral("Планирование — 計画表 ἀρχή \"&<>\" ١٢٣")},
    };
}

// One text of the project: how a test sets it and reads it.
struct TTextField {
    const char* Name;
    std::function<void(TProject&, const QString&)> Set;
    std::function<QString(TProject&)> Get;
};

std::vector<TTextField> TextFields()
{
    using ET = TGanttColumnEditorType;
    auto cell = [](ET AKind) {
        return TTextField{"", [AKind](TProject& p, const QString& t) { CellOf(p, AKind)->SetText(t); },
                          [AKind](TProject& p) { return CellOf(p, AKind)->Text(); }};
    };
    auto person = [](void (THuman::*ASet)(const QString&), const QString& (THuman::*AGet)() const) {
        return TTextField{"", [ASet](TProject& p, const QString& t) { (Person(p)->*ASet)(t); },
                          [AGet](TProject& p) { return (Person(p)->*AGet)(); }};
    };
    auto named = [](const char* AName, TTextField AField) {
        AField.Name = AName;
        return AField;
    };
    return {
        named("task name", cell(ET::etTaskName)),
        named("cell text", cell(ET::etMultiLineText)),
        {"row note", [](TProject& p, const QString& t) { p.Chart->GetAbsoluteGanttRow(0)->SetNote(t); },
         [](TProject& p) { return p.Chart->GetAbsoluteGanttRow(0)->Note(); }},
        named("person's name", person(&THuman::SetName, &THuman::Name)),
        named("person's job", person(&THuman::SetJob, &THuman::Job)),
        named("person's phone", person(&THuman::SetPhone, &THuman::Phone)),
        named("person's e-mail", person(&THuman::SetEmail, &THuman::Email)),
        named("person's description", person(&THuman::SetDescription, &THuman::Description)),
        {"column caption", [](TProject& p, const QString& t) { p.Chart->Columns()->Items(0)->SetCaption(t); },
         [](TProject& p) { return p.Chart->Columns()->Items(0)->Caption(); }},
        {"PERT title", [](TProject& p, const QString& t) { p.Chart->PertChartView()->SetPertCaption(t); },
         [](TProject& p) { return p.Chart->PertChartView()->PertCaption(); }},
        {"header text", [](TProject& p, const QString& t) { p.Gantt.Header.LeftSection.Text = t; },
         [](TProject& p) { return p.Gantt.Header.LeftSection.Text; }},
        {"footer text", [](TProject& p, const QString& t) { p.PERT.Footer.RightSection.Text = t; },
         [](TProject& p) { return p.PERT.Footer.RightSection.Text; }},
    };
}

// Bytes that no XML 1.0 document holds: controls but tab, line feed and carriage return, the
// encodings of U+FFFE and U+FFFF, and anything that is no UTF-8 (surrogates included).
bool HoldsOnlyXmlCharacters(const QByteArray& ADocument)
{
    for (const char c : ADocument)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return QByteArrayView(ADocument).isValidUtf8() && !ADocument.contains("\xEF\xBF\xBE") &&
           !ADocument.contains("\xEF\xBF\xBF");
}

}  // namespace

TEST(ProjectFileTexts, EveryTextOfTheFileReadsBackAsTheOneRuleMakesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texts.gant"));
    for (const TTextCase& text : TextCases()) {
        SCOPED_TRACE(text.Name);
        TProject saved;
        Build(*saved.Chart, saved.Images, {"texts", 1, 1, true, false, false, true});
        for (const TTextField& field : TextFields())
            field.Set(saved, text.Stored);
        saved.File.SetPrintSettings(saved.Settings);
        ASSERT_NO_THROW(saved.File.SaveToFile(path, false));
        EXPECT_TRUE(HoldsOnlyXmlCharacters(saved.File.WriteDocument()));

        TProject opened;
        try {
            opened.File.LoadFromFile(path);
        } catch (const EProjectFileError& e) {
            FAIL() << "the saved file does not open: " << e.Message().toStdString();
        }
        opened.File.GetPrintSettings(opened.Settings);
        for (const TTextField& field : TextFields())
            EXPECT_EQ(field.Get(opened), text.Read) << field.Name;
        EXPECT_TRUE(opened.File.Warnings().isEmpty()) << opened.File.Warnings().join('\n').toStdString();
    }
}

// A character that no text may hold, written raw or as a character reference into a file,
// reads as U+FFFD; the warnings name the attribute and the element. References to characters
// that may stand stay as they are, without a word.
TEST(ProjectFileTexts, AnUnstorableCharacterInAFileIsReplacedAndNamed)
{
    const struct {
        QByteArray Written;
        QString Read;
        const char* Code;  // as named in the warning; null when there is none
    } cases[] = {
        {"A&#0;B", QStringLiteral("A\uFFFDB"), "U+0000"},
        {"A&#x1B;B&#7;", QStringLiteral("A\uFFFDB\uFFFD"), "U+001B"},
        {"&#xFFFE;&#65535;", QStringLiteral("\uFFFD\uFFFD"), "U+FFFE"},
        {"&#xD800;x&#56320;", QStringLiteral("\uFFFDx\uFFFD"), "U+D800"},
        {"&#x110000;", QStringLiteral("\uFFFD"), "U+110000"},
        {QByteArray("A\x07" "B\x1B", 4), QStringLiteral("A\uFFFDB\uFFFD"), "U+0007"},
        {QByteArray("A\0B", 3), QStringLiteral("A\uFFFDB"), "U+0000"},
        {"A\xEF\xBF\xBF", QStringLiteral("A\uFFFD"), "U+FFFF"},
        {"&#9;&#xA;&#13;&#x41;&#x1F600;&#;&#x;&#12", QStringLiteral("\t\n\rA\U0001F600&#;&#x;&#12"), nullptr},
    };
    TProject source;
    Build(*source.Chart, source.Images, {"texts", 1, 1, true});
    CellOf(source, TGanttColumnEditorType::etMultiLineText)->SetText(QStringLiteral("@@@"));
    const QByteArray document = source.File.WriteDocument();
    ASSERT_EQ(document.count("\"@@@\""), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Read.toStdString());
        TProject opened;
        QByteArray damaged = document;
        damaged.replace("\"@@@\"", "\"" + c.Written + "\"");
        ASSERT_NO_THROW(opened.File.ReadDocument(damaged));
        EXPECT_EQ(CellOf(opened, TGanttColumnEditorType::etMultiLineText)->Text(), c.Read);
        const QString warnings = opened.File.Warnings().join('\n');
        if (!c.Code) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
            continue;
        }
        EXPECT_TRUE(warnings.contains(QLatin1String(c.Code))) << warnings.toStdString();
        EXPECT_TRUE(warnings.contains(QLatin1String("in the attribute \"CellText\" of the element \"Cell\"")))
            << warnings.toStdString();
        // Saved again, the file holds the replacement and opens without a word.
        TProject again;
        again.File.ReadDocument(opened.File.WriteDocument());
        EXPECT_EQ(CellOf(again, TGanttColumnEditorType::etMultiLineText)->Text(), c.Read);
        EXPECT_TRUE(again.File.Warnings().isEmpty());
    }
}
