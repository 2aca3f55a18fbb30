// The reader. It runs in two steps: the whole document is read and checked into new rows,
// columns and links made for the chart but not yet part of it, with the chart-wide settings
// held as setters; only when that succeeded are they put in place, which cannot fail. So a
// damaged file changes nothing.

#include <QImage>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <QRegularExpression>
#include <QStringDecoder>
#include <pugixml.hpp>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcalendars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttindicatoritems.h"
#include "ganttlegend.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprojectfile.h"
#include "ganttprintoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "humanresource.h"
#include "imagelist.h"
#include "dcachartview.h"
#include "pertchartview.h"
#include "picture.h"
#include "projectpictures.h"
#include "storabletext.h"
#include "xmldocument.h"
#include "backgroundwork.h"

using namespace projectfile;

namespace {

// Limits that keep a hostile file from allocating without bound.
constexpr int MaxRows = 1000000;
// Checked in ReadColumns before each new column is made, so the column after the thousandth ends
// the read; the row loop then uses the final column count for its cell bound.
constexpr int MaxColumns = 1000;
// One cell per row and column. For example, 1,000,000 rows with 20 columns make exactly 20,000,000
// cells and still open, while 21 columns would end the read before any row is made.
constexpr qint64 MaxCells = 20000000;
// Bounds the width and height an image-combo list item states. DecodePictures skips an item
// outside it, and ReadEditorBlock refuses the whole file for one.
constexpr int MaxImageSide = 4096;
// The longest side a picture is held at, by where the chart draws it. Glyphs (a task bar's
// ends, a milestone, an indicator, a column header) stand at a bar's or a row's height: a few
// dozen pixels on screen, a few hundred on a 600-dpi page. An image bar is drawn as wide as
// the bar, which may span a good part of a screen or a page.
constexpr int GlyphHeldSide = 1024;
// The larger bound goes only to a bar whose kind is "btImageBar"; its start and end glyphs and
// every other picture get GlyphHeldSide.
constexpr int ImageBarHeldSide = 2048;
// Warn keeps this many lines and one more that counts the rest. ReplaceUnstorable checks the same
// bound on the list it fills itself.
constexpr int MaxWarnings = 50;

// Both the reader and ReadDocumentBuffer report a missing chart element, and they share this text
// so that the message is the same either way.
QString NoChartElement()
{
    return QStringLiteral("The document has no chart element \"GanttChart\".");
}

// Throws EProjectFileError. Where a caller catches it (cells, links, date lines, time scales,
// calendar entries, assignments), it skips that one item with a warning; anywhere else it ends the
// read and the chart stays as it was.
[[noreturn]] void Damaged(const QString& what)
{
    throw EProjectFileError(what);
}

// Conversions of an attribute text already looked up, for the attribute of that name. The
// guarded ones convert and store only a text that is not empty. The forms the writer makes
// are read straight from the bytes; others go the general way.
template <typename T, typename Q, typename G>
bool Guarded(const char* t, const char* n, T& v, Q quick, G general)
{
    // An absent attribute and an empty one both give "" here, and v is then left untouched, so the
    // caller's default stands.
    if (!*t)
        return false;
    // The quick form reads the writer's own spelling straight from the bytes. Any other text takes
    // the general conversion, which raises EProjectFileError when it does not convert.
    if (!quick(t, v))
        v = general(QString::fromUtf8(t), n);
    return true;
}
bool GuardedBool(const char* t, const char* n, bool& v) { return Guarded(t, n, v, ReadWrittenBool, ReadBool); }
bool GuardedInt(const char* t, const char* n, int& v) { return Guarded(t, n, v, ReadWrittenInt, ReadInt); }
bool GuardedFloat(const char* t, const char* n, double& v) { return Guarded(t, n, v, ReadWrittenFloat, ReadFloat); }
bool GuardedColour(const char* t, const char* n, TColor& v) { return Guarded(t, n, v, ReadWrittenColour, ReadColour); }
// Dates have no quick form: every non-empty text goes through ReadDate.
bool GuardedDate(const char* t, const char* n, TDateTime& v)
{
    if (!*t)
        return false;
    v = ReadDate(QString::fromUtf8(t), n);
    return true;
}
// The same conversions for a text that must hold a value: an empty one fails too.
template <typename T, typename Q, typename G>
T Required(const char* t, const char* n, Q quick, G general)
{
    // Value-initialised, so a quick conversion that fails partway cannot leave an earlier value
    // behind before the general one runs.
    T v{};
    if (!quick(t, v))
        v = general(QString::fromUtf8(t), n);
    return v;
}
int RequiredInt(const char* t, const char* n) { return Required<int>(t, n, ReadWrittenInt, ReadInt); }
bool RequiredBool(const char* t, const char* n) { return Required<bool>(t, n, ReadWrittenBool, ReadBool); }
double RequiredFloat(const char* t, const char* n) { return Required<double>(t, n, ReadWrittenFloat, ReadFloat); }
TGUID RequiredGuid(const char* t, const char* n) { return Required<TGUID>(t, n, ReadWrittenGuid, ReadGuid); }

// The attributes of one element, looked up by name. Files list them in a known order, so
// the search starts after the last one found.
class TAttrs {
public:
    // The cursor starts at the first attribute, so the first lookup in file order matches at once.
    explicit TAttrs(pugi::xml_node node) : FNode(node), FCursor(node.first_attribute()) {}

    // Searches from the cursor to the end, then wraps from the first attribute up to the cursor,
    // so each attribute is compared at most once per lookup. For example, with attributes A B C
    // and the cursor on C, a lookup of A compares C and then finds A. The result is never null: a
    // missing attribute gives "", which callers test with *t.
    const char* Raw(const char* name)
    {
        for (pugi::xml_attribute a = FCursor; a; a = a.next_attribute())
            if (std::strcmp(a.name(), name) == 0)
                return Found(a);
        for (pugi::xml_attribute a = FNode.first_attribute(); a && a != FCursor; a = a.next_attribute())
            if (std::strcmp(a.name(), name) == 0)
                return Found(a);
        return "";
    }
    // Absent and empty attributes both give an empty string.
    QString Text(const char* name) { return QString::fromUtf8(Raw(name)); }
    // An attribute that is present but empty counts as absent.
    bool Has(const char* name) { return *Raw(name) != 0; }

    // An element that is kept when one of its values does not convert: the value keeps its
    // default and the handler is told which attribute it was. Without a handler the error
    // goes on to the caller.
    void KeepOnBadValue(std::function<void(const EProjectFileError&)> AHandler) { FOnBadValue = std::move(AHandler); }
    // Runs one conversion under that rule; false when it failed and was reported.
    template <typename F>
    bool Try(F convert)
    {
        // Without a handler, any exception goes straight to the caller and the conversion counts
        // as done.
        if (!FOnBadValue) {
            convert();
            return true;
        }
        try {
            convert();
            return true;
        } catch (const EProjectFileError& e) {
            FOnBadValue(e);
            return false;
        }
    }
    // A conversion into v that leaves v as it was when it fails.
    template <typename T, typename F>
    bool Into(T& v, F convert)
    {
        // Without a handler, the conversion writes into v itself; the caller sees the exception,
        // not a partly changed value it goes on to use.
        if (!FOnBadValue)
            return convert(v);
        T value = v;
        bool set = false;
        // v changes only when no exception was reported and the conversion said it stored a value,
        // so an empty attribute or a reported fault both keep the default.
        if (Try([&] { set = convert(value); }) && set) {
            v = std::move(value);
            return true;
        }
        return false;
    }

    // Guarded reads (see Guarded).
    bool Bool(const char* n, bool& v) { return Into(v, [&](bool& x) { return GuardedBool(Raw(n), n, x); }); }
    bool Int(const char* n, int& v) { return Into(v, [&](int& x) { return GuardedInt(Raw(n), n, x); }); }
    bool Float(const char* n, double& v) { return Into(v, [&](double& x) { return GuardedFloat(Raw(n), n, x); }); }
    bool Colour(const char* n, TColor& v) { return Into(v, [&](TColor& x) { return GuardedColour(Raw(n), n, x); }); }
    bool Date(const char* n, TDateTime& v) { return Into(v, [&](TDateTime& x) { return GuardedDate(Raw(n), n, x); }); }
    // Text needs no conversion, so Str never reports: an empty or missing attribute just keeps v.
    bool Str(const char* n, QString& v)
    {
        QString t = Text(n);
        if (t.isEmpty())
            return false;
        v = std::move(t);
        return true;
    }
    template <typename E>
    bool Enum(const char* n, E& v)
    {
        // Tries the writer's spelling of the enum first, then the general conversion, under the
        // same guarded and Into rules as the other kinds.
        return Into(v, [&](E& x) { return Guarded(Raw(n), n, x, ReadWrittenEnum<E>, ReadEnum<E>); });
    }

private:
    // Moves the cursor past the match, wrapping to the first attribute after the last one. The
    // next lookup, when it asks for the following attribute in file order, then matches on its
    // first compare.
    const char* Found(pugi::xml_attribute a)
    {
        FCursor = a.next_attribute() ? a.next_attribute() : FNode.first_attribute();
        return a.value();
    }

    pugi::xml_node FNode;
    pugi::xml_attribute FCursor;
    std::function<void(const EProjectFileError&)> FOnBadValue;
};

// ReadFont compares a font name byte-wise against the current name as Latin-1; that comparison is
// only meaningful when every byte is below 0x80.
bool IsAscii(const char* t)
{
    for (; *t; ++t)
        if (static_cast<unsigned char>(*t) >= 0x80)
            return false;
    return true;
}

// Guarded serves bars, cells, text bars, date lines, time scales and the chart-wide fonts;
// StyleGuarded serves column fonts; CellDefault serves the default cell font.
enum class TFontRead {
    Guarded,       // every member guarded, the style always (empty text: no style)
    StyleGuarded,  // every member guarded, the style too
    CellDefault,   // charset, pitch and quality guarded, the others always
};

// A font group "<prefix>Charset" ... "<prefix>Style" over the given font.
void ReadFont(TAttrs& a, const char* prefix, TFont& f, TFontRead mode)
{
    // The member's name, made in place: a font is read for every cell and bar.
    char name[128];
    // Leaves at least 16 bytes for the suffix and its terminator; the longest suffix used,
    // "Orientation", takes 12.
    const size_t length = std::min(std::strlen(prefix), sizeof name - 16);
    std::memcpy(name, prefix, length);
    // Overwrites the suffix in place, so after each lookup name spells that member's full
    // attribute name, which the conversions below pass on for their error messages.
    auto member = [&](const char* suffix) -> const char* {
        std::strcpy(name + length, suffix);
        return a.Raw(name);
    };
    // With CellDefault, height, name, orientation, size and colour are converted even when empty,
    // so an empty one is reported instead of keeping the font's value.
    const bool always = mode == TFontRead::CellDefault;
    // The quick form is stored under Try, so a setter that throws (the size check) is reported
    // too. Otherwise a non-empty text, or an empty one of a required member, goes through ReadInt,
    // and an empty text reaches it too.
    auto readInt = [&](const char* suffix, bool required, auto set) {
        const char* t = member(suffix);
        int v = 0;
        if (*t && ReadWrittenInt(t, v))
            a.Try([&] { set(v); });
        else if (*t || required)
            a.Try([&] { set(ReadInt(QString::fromUtf8(t), name)); });
    };
    readInt("Charset", false, [&](int v) { f.Charset = v; });
    // The colour changes only when the quick form or the guarded general conversion succeeded; a
    // reported fault keeps the font's colour.
    if (const char* t = member("Color"); *t || always) {
        TColor colour = f.Color;
        if (ReadWrittenColour(t, colour) || a.Try([&] { colour = ReadColour(QString::fromUtf8(t), name); }))
            f.Color = colour;
    }
    readInt("Height", always, [&](int v) { f.SetHeight(v); });
    if (const char* t = member("Name"); *t || always)
        if (!IsAscii(t) || f.Name != QLatin1StringView(t))  // an equal name stays shared
            f.Name = QString::fromUtf8(t);
    readInt("Orientation", always, [&](int v) { f.Orientation = v; });
    // ReadWrittenEnum writes straight into the font; only when it fails does the general
    // conversion run under Try.
    if (const char* t = member("Pitch"); *t && !ReadWrittenEnum(t, f.Pitch))
        a.Try([&] { f.Pitch = ReadEnum<TFontPitch>(QString::fromUtf8(t), name); });
    if (const char* t = member("Quality"); *t && !ReadWrittenEnum(t, f.Quality))
        a.Try([&] { f.Quality = ReadEnum<TFontQuality>(QString::fromUtf8(t), name); });
    // The range check runs inside the setter, and readInt wraps the setter in Try, so a size out
    // of range is reported through the handler like a text that does not convert, and the size
    // stays as it was.
    readInt("Size", always, [&](int v) {
        if (v < -TFont::MaxSize || v > TFont::MaxSize)
            Damaged(QStringLiteral("The attribute \"%1\" holds a font size out of range.").arg(QString::fromLatin1(name)));
        f.SetSize(v);
    });
    // In Guarded mode an empty style text runs through the loop below and finds no identifier, so
    // the font ends with no style.
    const char* style = member("Style");
    if (mode == TFontRead::StyleGuarded && !*style)
        return;
    // Every member whose identifier occurs in the text.
    const std::vector<QByteArray>& styles = EnumIdentBytes<TFontStyle>();
    // Substring search: the identifiers may stand in any order with any separators between them,
    // and each one found switches on its member.
    TFontStyles set;
    for (size_t i = 0; i < styles.size(); ++i)
        if (std::strstr(style, styles[i].constData()))
            set.Include(static_cast<TFontStyle>(i));
    f.Style = set;
}

// One assignment of a person in the chart's people list, held until Commit gives it to that
// person. Units defaults to one whole unit.
struct TPersonTask {
    TGUID Guid;
    QString TaskName;
    double Units = 1;
    TDateTime Start = 0;
    TDateTime End = 0;
    QString Description;
    bool Completed = false;
};

// The fields shared by a people-list entry and a person assigned to a bar; Tasks is filled only
// for list entries.
struct TPerson {
    int Id = 0;
    QString Name, Job, Phone, Email, Description;
    double Rate = 0;
    std::vector<TPersonTask> Tasks;
};

// A person read from a task bar. Bar is that bar's GUID; Index is the people-list position the
// file names, or -1 when it names none, and Commit tries it before matching by id and name.
struct TBarPerson {
    TGUID Bar;
    QString TaskName;
    int Index = -1;
    TPerson Data;
};

// Each picture of page settings with what it is (made only when asked).
template <typename S, typename F>
void ForEachPagePicture(S& settings, F AVisit)
{
    // The visitor gets each picture by reference and a lambda that makes its label, so a label's
    // text is built only when a warning or a place needs it. The visits are the three sections of
    // the header, those of the footer, the background, then each overlay.
    const std::pair<decltype(&settings.Header), QString> bands[] = {{&settings.Header, QStringLiteral("header")},
                                                                    {&settings.Footer, QStringLiteral("footer")}};
    for (const auto& entry : bands) {
        const auto band = entry.first;
        const QString& name = entry.second;
        AVisit(band->LeftSection.Picture, [&] { return QStringLiteral("the picture of the left section of the %1").arg(name); });
        AVisit(band->CenterSection.Picture, [&] { return QStringLiteral("the picture of the centre section of the %1").arg(name); });
        AVisit(band->RightSection.Picture, [&] { return QStringLiteral("the picture of the right section of the %1").arg(name); });
    }
    AVisit(settings.Background.Picture, [] { return QStringLiteral("the background picture"); });
    for (int k = 0; k < settings.OverlayImages.Count(); ++k)
        AVisit(settings.OverlayImages.Items(k)->Picture, [k] { return QStringLiteral("the overlay picture %1").arg(k + 1); });
}

// Reads one parsed document into model objects made for the chart but not yet in it. Read may
// throw at any point; Commit then puts everything in place and must come only after Read
// succeeded.
class TReader {
public:
    // ADocument holds what the root's texts point into.
    TReader(TGanttChart* AChart, TImageList* AImages, QStringList& AWarnings,
            const std::function<bool(int, bool)>& AProgress, std::shared_ptr<const void> ADocument)
        : C(AChart), FImages(AImages), FWarnings(AWarnings), FProgress(AProgress)
    {
        // The decoded pictures point into the document's text, so the reader shares ownership of
        // it until it is destroyed.
        FPictures.HoldDocument(std::move(ADocument));
    }

    // Reads the project into new model objects, and the page settings into their elements'
    // attributes with the pictures they hold, for Commit to put in place.
    void Read(pugi::xml_node root, std::array<TKeptPrintSettings, 3>& print)
    {
        // Pictures first, so that every picture attribute read below is found already decoded.
        // Columns come before rows because each row gets one cell per column and cells check their
        // index, and rows before links because links name bars by row and bar index.
        DecodePictures(root);
        ReadColumns(root);
        ReadRows(root);
        ReadLinks(root);
        const pugi::xml_node chart = root.child("GanttChart");
        if (chart) {
            ReadChart(chart);
            ReadCalendar(root);
            TAttrs a(chart);
            int treeWidth = 0;
            // Queued after the chart's and calendar's setters, so at the commit it runs after
            // them.
            if (a.Int("GanttChart_TreeWidth", treeWidth))
                Set([this, treeWidth] { C->SetTreeWidth(treeWidth); });
            ReadPeople(chart);
        } else {
            // Only reached when ReadDocumentBuffer let a document without the chart element
            // through, that is, one neither too deep nor declaring entities.
            Damaged(NoChartElement());
        }
        // Each of the three elements is independent: a missing one gets a new project's settings,
        // and the array index matches the element's place in PrintElementNames.
        for (size_t i = 0; i < TGanttProjectFile::PrintElementNames.size(); ++i) {
            const pugi::xml_node node = root.child(TGanttProjectFile::PrintElementNames[i]);
            if (!node) {
                print[i] = TKeptPrintSettings::NewProject();
                continue;
            }
            // Read and checked now, so that what the previews start from and what a save
            // writes back holds no value that does not convert. Its pictures were read with
            // the others; the previews take them from here, not reading them again.
            TPrintPreviewOptions settings;
            // Hands the settings reader the picture DecodePictures already decoded for that
            // attribute text; false tells it no such text was registered.
            ReadPrintSettings(node, settings, [this](std::string_view AText, TPicture& APicture) {
                const TPicture* decoded = FPictures.Find(AText.data());
                if (decoded)
                    APicture = *decoded;
                return decoded != nullptr;
            });
            WarnPicturesNotShown(settings, TGanttProjectFile::PrintElementNames[i]);
            print[i] = TKeptPrintSettings(settings);
        }
        // Marks the end of reading; with from and to equal it only lets a cancel through.
        Progress(TGanttProjectFile::ReadPercentRead, TGanttProjectFile::ReadPercentRead, 1, 1);
    }

    void Commit();
    // The kind of each warning this read added, in their order.
    const std::vector<TOpenWarningKind>& WarningKinds() const { return FWarningKinds; }

private:
    // Step AStep of ASteps of the stage from AFrom to ATo per cent. A cancel is heard until the
    // project is put in place; it leaves the chart as it was.
    void Progress(int AFrom, int ATo, qint64 AStep, qint64 ASteps, bool ACancellable = true)
    {
        // Without a listener there is nothing to report and no cancel to hear.
        if (!FProgress)
            return;
        // Interpolates inside the stage. For example, 35 to 40 per cent at step 50 of 100 gives 35
        // + 5·50/100 = 37. ASteps of zero is taken as one.
        FPercent = AFrom + static_cast<int>((ATo - AFrom) * AStep / std::max<qint64>(ASteps, 1));
        // A false answer is ignored when the step is not cancellable.
        if (!FProgress(FPercent, ACancellable) && ACancellable)
            throw EProjectFileCancelled();
    }
    // An attribute's text. One of megabytes (a pasted log in a cell) is converted in slices,
    // with a look at the progress between them, so that a cancel is heard on the way.
    QString LongText(TAttrs& a, const char* name)
    {
        // Four-megabyte slices; a shorter text, or any text when no listener could cancel, is
        // converted in one call.
        constexpr qsizetype Slice = qsizetype(4) << 20;
        const QByteArrayView utf8(a.Raw(name));
        if (utf8.size() <= Slice || !FProgress)
            return QString::fromUtf8(utf8);
        // Keeps a character split between two slices, and a leading byte-order mark as
        // QString::fromUtf8 does.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString text;
        text.reserve(utf8.size());
        for (qsizetype at = 0; at < utf8.size(); at += Slice) {
            // The decoder keeps its state across calls, so a multi-byte character cut by a slice
            // boundary is completed by the next slice.
            text += decoder.decode(utf8.sliced(at, std::min(Slice, utf8.size() - at)));
            // The percentage stays where it was: the call only gives the listener a chance to
            // cancel.
            Progress(FPercent, FPercent, 1, 1);
        }
        return text;
    }
    void CreateNetworkNodes();
    void Warn(const QString& text, TOpenWarningKind kind = TOpenWarningKind::LeftOut)
    {
        // For example: warnings 1 to 50 are kept as they are; the 51st adds "… and 1 more"; the
        // 52nd only rewrites that line to "… and 2 more" and returns before a kind is added, so
        // FWarningKinds keeps one kind per line.
        if (FWarnings.size() < MaxWarnings) {
            FWarnings << text;
        } else {
            // The list ends with how many more there are.
            const QString more = QStringLiteral("\u2026 and %1 more").arg(QLocale(QLocale::English).toString(++FMoreWarnings));
            if (FWarnings.size() > MaxWarnings) {
                FWarnings.last() = more;
                return;
            }
            FWarnings << more;
        }
        FWarningKinds.push_back(kind);
    }
    // A picture's text is kept whatever the decoder makes of it, so that a save writes it
    // back; one that does not show is named with the reason (made only then).
    template <typename L>
    void ReadPictureKept(TAttrs& a, const char* name, TPicture& picture, L label, int AMaxSide = GlyphHeldSide)
    {
        // The label and the attribute name together; built only when a warning or a missing place
        // needs it.
        const auto place = [&] { return QStringLiteral("%1 (the attribute \"%2\")").arg(label(), QLatin1String(name)); };
        // A false read still leaves the picture's text kept in the picture for the save; only the
        // warning tells that it does not show.
        if (!ReadPictureAttribute(a.Raw(name), picture, AMaxSide))
            WarnNotShown(place(), picture);
        else if (!picture.Empty() && picture.Place().isEmpty())
            picture.SetPlace(place());
    }
    // A picture attribute's text read into APicture as ReadPictureText reads it, taken from
    // the pictures decoded beforehand.
    bool ReadPictureAttribute(const char* AText, TPicture& APicture, int AMaxSide)
    {
        // Found by the attribute's text. A decoded picture counts as read only when its load shows
        // it; a text DecodePictures never registered is read here instead.
        if (const TPicture* decoded = FPictures.Find(AText)) {
            APicture = *decoded;
            return decoded->Load() == TPicture::TLoad::Shown;
        }
        return ReadPictureText(AText, APicture, AMaxSide);
    }
    void DecodePictures(pugi::xml_node root);
    void WarnNotShown(const QString& AWhat, const TPicture& APicture)
    {
        // A picture is named once with its reason, however many places hold it.
        const char* source = APicture.Kept() ? (APicture.Bytes().isEmpty() ? APicture.KeptText() : APicture.Bytes()).constData()
                                             : nullptr;
        // insert returns false when that address was named before.
        if (source && !FNamedPictures.insert(source).second)
            return;
        Warn(AWhat + QStringLiteral(": ") + PictureNotShownReason(APicture), TOpenWarningKind::NotShown);
    }
    // The page settings' pictures whose bytes are kept but do not decode.
    void WarnPicturesNotShown(TPrintPreviewOptions& settings, const char* element)
    {
        // Empty but kept means bytes were there that do not decode: those are warned about. A
        // picture that shows gets its place for later messages.
        ForEachPagePicture(settings, [&](TPicture& picture, const auto& what) {
            const auto place = [&] { return QStringLiteral("The page settings \"%1\": %2").arg(QLatin1String(element), what()); };
            if (picture.Empty() && picture.Kept())
                WarnNotShown(place(), picture);
            else if (!picture.Empty() && picture.Place().isEmpty())
                picture.SetPlace(place());
        });
    }
    // Setters run in Commit in the order they were queued here, so a setting queued later
    // overrides one queued earlier on the same target.
    void Set(std::function<void()> f) { FSetters.push_back(std::move(f)); }
    // The element stays when one of its values does not convert; the warning names the
    // element (made only then) and the attribute.
    template <typename L>
    void KeepOnBadValue(TAttrs& a, L label)
    {
        // Captures the label by value: the handler is called later, while the element's
        // conversions run, and outlives this call.
        a.KeepOnBadValue([this, label](const EProjectFileError& e) {
            Warn(QStringLiteral("%1 was kept with a default value: %2").arg(label(), e.Message()));
        });
    }

    void ReadColumns(pugi::xml_node root);
    void ReadEditorBlock(TAttrs& a, pugi::xml_node node, TGanttColumn* col);
    void ReadRows(pugi::xml_node root);
    void ReadRow(TAttrs& a, pugi::xml_node node, TGanttRow* row, int index);
    void ReadBar(pugi::xml_node node, TGanttRow* row, int rowIndex);
    void ReadCell(pugi::xml_node node, TGanttRow* row, int rowIndex);
    void ReadLinks(pugi::xml_node root);
    void ReadChart(pugi::xml_node chart);
    void ReadDateLines(pugi::xml_node chart);
    void ReadTimeScales(pugi::xml_node chart);
    void ReadCalendar(pugi::xml_node root);
    void ReadPeople(pugi::xml_node chart);
    static TPerson ReadPersonFields(TAttrs& a, const char* const names[7]);

    // The chart the objects are made for; it is changed only by the setters and Commit.
    TGanttChart* C;
    TImageList* FImages;
    QStringList& FWarnings;
    // One kind per line this reader added to FWarnings, in the same order.
    std::vector<TOpenWarningKind> FWarningKinds;
    // A reference to the project file's listener, which outlives the reader.
    const std::function<bool(int, bool)>& FProgress;
    int FPercent = 0;  // the per cent the progress was last told

    TProjectPictures FPictures;
    // The pictures already named as not shown, by their bytes or text.
    std::unordered_set<const char*> FNamedPictures;
    int FMoreWarnings = 0;  // past MaxWarnings
    std::vector<std::function<void()>> FSetters;
    // The columns, rows and links below are owned here until Commit hands them to the data
    // controller; when the read throws, they are destroyed with the reader.
    std::vector<std::unique_ptr<TGanttColumn>> FCols;
    std::vector<std::unique_ptr<TGanttRow>> FTop;
    // Every row in document order, so index i is the row of the i-th Row element; links and bar
    // look-ups use these absolute indexes.
    std::vector<TGanttRow*> FAbs;
    // Every bar's GUID, a new one included; used to give a duplicate a fresh identity and to check
    // that assignments name an existing bar.
    std::unordered_set<TGUID> FBarGuids;
    std::vector<TUndoConnection> FLinks;
    std::vector<TPerson> FPeople;
    // Set when the chart element's people were read.
    bool FPeopleRead = false;
    std::vector<TBarPerson> FBarPeople;
    // The shared image list's items: an image, or a picture kept that the list cannot show.
    std::optional<std::vector<std::pair<QImage, TPicture>>> FImageList;
    // The image-list items already named as not shown, by number and text: every image-combo
    // column carries the shared list, and an item is named once.
    std::set<std::pair<int, std::string_view>> FNamedImageItems;
    // What a bar without dates gets: the time of the open.
    std::optional<TDateTime> FNow;
    TLocalDateFormat FDateFormat;
    // The shared list's item size, from the last image-combo item read with a picture; 16 by 16
    // otherwise.
    int FImageWidth = 16;
    int FImageHeight = 16;
};

// --- Pictures ---------------------------------------------------------------------------------

// Every picture the columns, the bars and the page settings hold, read side by side before
// they are (bytes from their digits, walked, not decoded: each is decoded when it is drawn).
// A cancel is heard while they are read.
void TReader::DecodePictures(pugi::xml_node root)
{
    // Only registers each picture text with the side it will be held at; FPictures.Read at the end
    // reads them all.
    for (pugi::xml_node col : root.children("Col")) {
        FPictures.Add(col.attribute("Col_HeaderGlyph").value(), GlyphHeldSide);
        for (pugi::xml_node item : col.children("ColCellEditor_Items")) {
            FPictures.Add(item.attribute("ItemGlpyh").value(), GlyphHeldSide);
            FPictures.Add(item.attribute("ItemGlyphInactive").value(), GlyphHeldSide);
        }
        for (pugi::xml_node image : col.children("ColCellEditor_Images")) {
            // Held at the list's size; one without a size it may have is left to the read.
            int w = 16, h = 16;
            const char* width = image.attribute("Image_Width").value();
            const char* height = image.attribute("Image_Height").value();
            // Only the writer's number form is read here. An item with another spelling, or a size
            // outside 1 to MaxImageSide, is left for ReadEditorBlock, which reads its picture
            // itself or refuses an impossible size.
            if ((*width && !ReadWrittenInt(width, w)) || (*height && !ReadWrittenInt(height, h)) || w < 1 || h < 1 ||
                w > MaxImageSide || h > MaxImageSide)
                continue;
            FPictures.Add(image.attribute("Image").value(), std::max(w, h));
        }
    }
    for (pugi::xml_node row : root.children("Row"))
        for (pugi::xml_node bar : row.children("Bar")) {
            FPictures.Add(bar.attribute("StartGlyph").value(), GlyphHeldSide);
            FPictures.Add(bar.attribute("EndGlyph").value(), GlyphHeldSide);
            // The kind is compared without case only to choose the held side; ReadBar decides the
            // bar's kind itself.
            const bool imageBar = QByteArray(bar.attribute("BarType").value()).compare("btImageBar", Qt::CaseInsensitive) == 0;
            FPictures.Add(bar.attribute("Picture").value(), imageBar ? ImageBarHeldSide : GlyphHeldSide);
        }
    // The page pictures of every settings element, held at most a page's size.
    for (const char* element : TGanttProjectFile::PrintElementNames)
        if (const pugi::xml_node node = root.child(element))
            ForEachPrintPictureText(node, [this](const char* AText) { FPictures.Add(AText, TPicture::MaxHeldSide); });
    // The stage does not move from ReadPercentParsed while pictures are read; the calls only let
    // the listener cancel between pictures.
    FPictures.Read([this](int ADone, int ATotal) {
        Progress(TGanttProjectFile::ReadPercentParsed, TGanttProjectFile::ReadPercentParsed, ADone, ATotal);
    });
}

// --- Columns ----------------------------------------------------------------------------------

void ReadComboBlock(TAttrs& a, pugi::xml_node node, TComboBoxSettings& s, bool AStyle)
{
    // Set before the reads, so a missing attribute gives these values rather than whatever the
    // editor held.
    s.AutoCloseUp = false;
    s.AutoComplete = true;
    s.AutoCompleteDelay = 500;
    s.AutoDropDown = false;
    s.DropDownCount = 8;
    s.ItemHeight = 13;
    a.Bool("ColCellEditor_AutoCloseUp", s.AutoCloseUp);
    a.Bool("ColCellEditor_AutoComplete", s.AutoComplete);
    a.Int("ColCellEditor_AutoCompleteDelay", s.AutoCompleteDelay);
    a.Bool("ColCellEditor_AutoDropDown", s.AutoDropDown);
    a.Int("ColCellEditor_DropDownCount", s.DropDownCount);
    a.Int("ColCellEditor_ItemHeight", s.ItemHeight);
    if (AStyle)
        a.Enum("ColCellEditor_Style", s.Style);
    // Captions are appended to the editor's existing items.
    for (pugi::xml_node item : node.children("ColCellEditor_Items"))
        s.Items << QString::fromUtf8(item.attribute("ItemCaption").value());
}

// A setting read through its accessors: the value starts from AValue, the read may change it, and
// the setter stores what came out.
template <class TObject, class T, class TRead, class TStore>
void ReadInto(TObject* AObject, T AValue, TRead ARead, TStore AStore)
{
    // The setter runs even when the attribute was missing or reported, storing the start value.
    // For example, a missing "ColCellEditor_HandleTaskBars" still sets true.
    ARead(AValue);
    (AObject->*AStore)(AValue);
}

void ReadAutoDateBlock(TAttrs& a, TAutoDateEditProperties& e, bool AFormatGuarded)
{
    using E = TAutoDateEditProperties;
    ReadInto(&e, e.DateFormat(), [&](TDTDateFormat& v) { a.Enum("ColCellEditor_DateFormat", v); }, &E::SetDateFormat);
    ReadInto(&e, e.DisplayMode(), [&](TAutoStartEndCellDisplayMode& v) { a.Enum("ColCellEditor_DisplayMode", v); },
             &E::SetDisplayMode);
    // The auto-start editor keeps its format when the attribute is empty; the auto-end editor is
    // always set from the text, even an empty one.
    if (AFormatGuarded)
        ReadInto(&e, e.Format(), [&](QString& v) { a.Str("ColCellEditor_Format", v); }, &E::SetFormat);
    else
        e.SetFormat(a.Text("ColCellEditor_Format"));
    ReadInto(&e, true, [&](bool& v) { a.Bool("ColCellEditor_HandleTaskBars", v); }, &E::SetHandleTaskBars);
    ReadInto(&e, e.Kind(), [&](TDateTimeKind& v) { a.Enum("ColCellEditor_Kind", v); }, &E::SetKind);
    ReadInto(&e, false, [&](bool& v) { a.Bool("ColCellEditor_ShowCalWeeks", v); }, &E::SetShowCalWeeks);
    // Always set, an empty text included.
    e.SetIncludeBars(ReadSet<TGanttBarType>(a.Text("CellEditor_IncludeBars")));
}

void TReader::ReadEditorBlock(TAttrs& a, pugi::xml_node node, TGanttColumn* col)
{
    const QString blockText = a.Text("ColCellEditor");
    if (blockText.isEmpty())
        return;
    // The column's attributes carry no handler, so a block number that does not convert ends the
    // whole read.
    const int block = ReadInt(blockText, "ColCellEditor");
    TEditorProperties* editor = col->CellEditor();
    // Settings go only into an editor of the block's own kind.
    if (!editor || static_cast<int>(editor->EditorType()) != block)
        return;
    switch (static_cast<TGanttColumnEditorType>(block)) {
    case TGanttColumnEditorType::etSingleLineText:
        ReadInto(static_cast<TSingleLineTextEditorProperties*>(editor), true,
                 [&](bool& v) { a.Bool("ColCellEditor_AutoComplete", v); },
                 &TSingleLineTextEditorProperties::SetAutoComplete);
        break;
    case TGanttColumnEditorType::etTaskName:
        ReadInto(static_cast<TTaskNameEditorProperties*>(editor), true,
                 [&](bool& v) { a.Bool("ColCellEditor_AutoComplete", v); }, &TTaskNameEditorProperties::SetAutoComplete);
        break;
    case TGanttColumnEditorType::etMultiLineText: {
        auto* e = static_cast<TMultiLineTextEditorProperties*>(editor);
        ReadInto(e, e->ScrollBars(), [&](TScrollStyle& v) { a.Enum("ColCellEditor_ScrollBars", v); },
                 &TMultiLineTextEditorProperties::SetScrollBars);
        break;
    }
    case TGanttColumnEditorType::etDateTime: {
        using E = TDateTimeEditorProperties;
        auto* e = static_cast<E*>(editor);
        ReadInto(e, e->Kind(), [&](TDateTimeKind& v) { a.Enum("ColCellEditor_Kind", v); }, &E::SetKind);
        ReadInto(e, e->DateFormat(), [&](TDTDateFormat& v) { a.Enum("ColCellEditor_DateFormat", v); }, &E::SetDateFormat);
        ReadInto(e, e->Format(), [&](QString& v) { a.Str("ColCellEditor_Format", v); }, &E::SetFormat);
        ReadInto(e, false, [&](bool& v) { a.Bool("ColCellEditor_ShowCalWeeks", v); }, &E::SetShowCalWeeks);
        break;
    }
    case TGanttColumnEditorType::etComboBox:
        ReadComboBlock(a, node, *static_cast<TComboBoxEditorProperties*>(editor), true);
        break;
    case TGanttColumnEditorType::etBeforeWork:
        ReadComboBlock(a, node, *static_cast<TBeforeWorkEditorProperties*>(editor), true);
        break;
    case TGanttColumnEditorType::etSpinEdit: {
        using E = TSpinEditEditorProperties;
        auto* e = static_cast<E*>(editor);
        // The limits start from zero and the flags from false, not from the editor's current
        // values.
        ReadInto(e, 0, [&](int& v) { a.Int("MaxValue", v); }, &E::SetMaxValue);
        ReadInto(e, false, [&](bool& v) { a.Bool("MaxValueAssigned", v); }, &E::SetMaxValueAssigned);
        ReadInto(e, 0, [&](int& v) { a.Int("MinValue", v); }, &E::SetMinValue);
        ReadInto(e, false, [&](bool& v) { a.Bool("MinValueAssigned", v); }, &E::SetMinValueAssigned);
        break;
    }
    case TGanttColumnEditorType::etButtonEdit: {
        auto* e = static_cast<TButtonEditEditorProperties*>(editor);
        ReadInto(e, true, [&](bool& v) { a.Bool("ColCellEditor_AutoComplete", v); },
                 &TButtonEditEditorProperties::SetAutoComplete);
        e->SetButtonCaption(a.Text("ColCellEditor_ButtonCaption"));
        break;
    }
    case TGanttColumnEditorType::etIndicator: {
        using E = TIndicatorEditorProperties;
        auto* e = static_cast<E*>(editor);
        ReadInto(e, e->DrawStyle(), [&](TIndicatorDrawStyle& v) { a.Enum("DrawStyle", v); }, &E::SetDrawStyle);
        ReadInto(e, true, [&](bool& v) { a.Bool("DefaultVisibleh", v); }, &E::SetDefaultVisible);
        ReadInto(e, true, [&](bool& v) { a.Bool("DrawVerticalLines", v); }, &E::SetDrawVerticalLines);
        ReadInto(e, false, [&](bool& v) { a.Bool("ShowInactiveGlyph", v); }, &E::SetShowInactiveGlyph);
        // The items are appended to those the editor already has.
        for (pugi::xml_node itemNode : node.children("ColCellEditor_Items")) {
            TAttrs ia(itemNode);
            TIndicatorItem* item = e->Items()->Add();
            item->SetCaption(ia.Text("ItemCaption"));
            const auto itemLabel = [col, item] {
                return QStringLiteral("The column \"%1\": a picture of item %2 (\"%3\")")
                    .arg(col->Caption())
                    .arg(item->Index() + 1)
                    .arg(item->Caption());
            };
            TPicture glyph;
            ReadPictureKept(ia, "ItemGlpyh", glyph, itemLabel);
            // Only a picture whose text was kept is stored, so an item without the attribute keeps
            // its default glyph.
            if (glyph.Kept())
                item->SetGlpyh(glyph);
            TPicture inactive;
            ReadPictureKept(ia, "ItemGlyphInactive", inactive, itemLabel);
            if (inactive.Kept())
                item->SetGlyphInactive(inactive);
        }
        break;
    }
    case TGanttColumnEditorType::etAutoStart:
        ReadAutoDateBlock(a, *static_cast<TAutoStartEditProperties*>(editor), true);
        break;
    case TGanttColumnEditorType::etAutoEnd:
        ReadAutoDateBlock(a, *static_cast<TAutoEndEditProperties*>(editor), false);
        break;
    case TGanttColumnEditorType::etAutoDuration: {
        using E = TAutoDurationEditorProperties;
        auto* e = static_cast<E*>(editor);
        ReadInto(e, true, [&](bool& v) { a.Bool("ColCellEditor_AsWorkingTime", v); }, &E::SetAsWorkingTime);
        ReadInto(e, true, [&](bool& v) { a.Bool("ColCellEditor_HandleTaskBars", v); }, &E::SetHandleTaskBars);
        e->SetIncludeBars(ReadSet<TGanttBarType>(a.Text("CellEditor_IncludeBars")));
        break;
    }
    case TGanttColumnEditorType::etCurrencyEdit:
        static_cast<TCurrencyEditorProperties*>(editor)->SetCurrency(a.Text("ColCellEditor_Currency"));
        break;
    case TGanttColumnEditorType::etImageComboBox: {
        using E = TImageComboBoxEditorProperties;
        auto* e = static_cast<E*>(editor);
        ReadInto(e, false, [&](bool& v) { a.Bool("ColCellEditor_AutoCloseUp", v); }, &E::SetAutoCloseUp);
        ReadInto(e, true, [&](bool& v) { a.Bool("ColCellEditor_AutoComplete", v); }, &E::SetAutoComplete);
        ReadInto(e, 500, [&](int& v) { a.Int("ColCellEditor_AutoCompleteDelay", v); }, &E::SetAutoCompleteDelay);
        ReadInto(e, false, [&](bool& v) { a.Bool("ColCellEditor_AutoDropDown", v); }, &E::SetAutoDropDown);
        ReadInto(e, 8, [&](int& v) { a.Int("ColCellEditor_DropDownCount", v); }, &E::SetDropDownCount);
        ReadInto(e, 13, [&](int& v) { a.Int("ColCellEditor_ItemHeight", v); }, &E::SetItemHeight);
        ReadInto(e, true, [&](bool& v) { a.Bool("ColCellEditor_ShowCaption", v); }, &E::SetShowCaption);
        // Every image-combo column carries the whole shared list; the last one read decides.
        QStringList items = e->Items();
        std::vector<std::pair<QImage, TPicture>> list;
        int width = FImageWidth, height = FImageHeight;
        int imageNumber = 0;
        for (pugi::xml_node imageNode : node.children("ColCellEditor_Images")) {
            ++imageNumber;
            TAttrs ia(imageNode);
            const QString caption = ia.Text("ItemCaption");
            items << caption;
            const char* imageText = ia.Raw("Image");
            // An item without a picture keeps its place, so that the items after it keep
            // their images and a cell's item keeps its index.
            if (!*imageText || std::strcmp(imageText, "None") == 0) {
                list.emplace_back();
                continue;
            }
            int w = 16, h = 16;
            ia.Int("Image_Width", w);
            ia.Int("Image_Height", h);
            // No handler is set on the item's attributes, so an impossible size refuses the whole
            // file rather than one item.
            if (w < 1 || h < 1 || w > MaxImageSide || h > MaxImageSide)
                Damaged(QStringLiteral("An image of the column \"%1\" has an impossible size.").arg(col->Caption()));
            TPicture picture;
            // The item keeps its picture, decoded at the list's size when it is drawn.
            const bool read = ReadPictureAttribute(imageText, picture, std::max(w, h));
            const QString place = QStringLiteral("The column \"%1\": the picture of item %2 (\"%3\") (the attribute \"Image\")")
                                      .arg(col->Caption())
                                      .arg(imageNumber)
                                      .arg(caption);
            if (!read || picture.Empty()) {
                // Kept in its place without an image, for the save to write back.
                if (FNamedImageItems.emplace(imageNumber, imageText).second)
                    WarnNotShown(place, picture);
                list.emplace_back(QImage(), picture);
                continue;
            }
            if (picture.Place().isEmpty())
                picture.SetPlace(place);
            // An image list holds one size, the last one read; every item is drawn at it, so
            // that every item keeps its place.
            width = w;
            height = h;
            list.emplace_back(QImage(), picture);
        }
        for (pugi::xml_node item : node.children("ColCellEditor_Items"))
            items << QString::fromUtf8(item.attribute("ItemCaption").value());
        e->SetItems(items);
        // The editor is tied to the shared list only when one was given to the project file.
        if (FImages)
            e->SetImages(FImages);
        // Each image-combo column overwrites these, so the one read last is what Commit puts into
        // the shared list.
        FImageList = std::move(list);
        FImageWidth = width;
        FImageHeight = height;
        break;
    }
    }
}

void TReader::ReadColumns(pugi::xml_node root)
{
    TGanttColumns* columns = C->Columns();
    for (pugi::xml_node node : root.children("Col")) {
        // Checked before a column is made, so the 1001st column ends the read.
        if (static_cast<int>(FCols.size()) >= MaxColumns)
            Damaged(QStringLiteral("The document has more than %1 columns.").arg(MaxColumns));
        TAttrs a(node);
        TGanttColumnEditorType kind = TGanttColumnEditorType::etSingleLineText;
        // Read first because the column is created for its editor kind; a missing or unknown kind
        // gives a single-line text column.
        a.Enum("Col_PropertySelector", kind);
        // Made for the chart's column collection but held in FCols until Commit hands it on.
        auto col = std::make_unique<TGanttColumn>(kind, columns);
        bool b;
        if (a.Bool("ColAllowCaptionEditing", b))
            col->SetAllowCaptionEditing(b);
        if (a.Bool("ColAllowResize", b))
            col->SetAllowResize(b);
        if (a.Bool("ColAutoWidthe", b))
            col->SetAutoWidth(b);
        QString s;
        if (a.Str("ColBarTextKey", s))
            col->SetBarTextKey(s);
        if (a.Str("ColCaption", s))
            col->SetCaption(s);
        // After the caption, so that the labels of the editor's picture warnings name the column.
        ReadEditorBlock(a, node, col.get());
        TColor color;
        if (a.Colour("Col_Color", color))
            col->SetColor(color);
        TFont font = col->Font();
        // StyleGuarded: a column font without a style text keeps the column's style.
        ReadFont(a, "Col_Font_", font, TFontRead::StyleGuarded);
        col->SetFont(font);
        TPicture glyph;
        ReadPictureKept(a, "Col_HeaderGlyph", glyph, [&col] {
            return QStringLiteral("The column \"%1\": its header picture").arg(col->Caption());
        });
        // Only a kept picture is set, so a column without a header picture keeps its own.
        if (glyph.Kept())
            col->SetHeaderGlyph(glyph);
        TCellHorzAlign h;
        TCellVerticalAlign v;
        // What the column dialog sets for new cells and the header menu is written with the
        // column; read back, a save and an open keep it.
        if (a.Enum("Col_DefaultCellHorizontalAlignmen", h))
            col->SetDefaultCellHorizontalAlignment(h);
        if (a.Enum("Col_DefaultCellVerticalAlignment", v))
            col->SetDefaultCellVerticalAlignment(v);
        if (a.Bool("Col_ColumnMenueOptions_Filtering", b))
            col->ColumnMenueOptions().SetFiltering(b);
        if (a.Bool("Col_ColumnMenueOptions_Sorting", b))
            col->ColumnMenueOptions().SetSorting(b);
        if (a.Bool("Col_ColumnHintOptions_ShowHint", b))
            col->ColumnHintOptions().SetShowHint(b);
        if (a.Str("Col_ColumnHintOptions_HintTitle", s))
            col->ColumnHintOptions().SetHintTitle(s);
        if (a.Str("Col_ColumnHintOptions_HintDescription", s))
            col->ColumnHintOptions().SetHintDescription(s);
        if (a.Enum("Col_HeaderGlyphHorzAlignmnet", h))
            col->SetHeaderGlyphHorzAlignmnet(h);
        if (a.Enum("Col_HeaderGlyphVertAlignmnet", v))
            col->SetHeaderGlyphVertAlignmnet(v);
        if (a.Enum("Col_HorzAlignment", h))
            col->SetHorzAlignment(h);
        if (a.Enum("Col_VertAlignment", v))
            col->SetVertAlignment(v);
        if (a.Bool("Col_Printable", b))
            col->SetPrintable(b);
        if (a.Bool("Col_ReadOnly", b))
            col->SetReadOnly(b);
        if (a.Bool("Col_Visible", b))
            col->SetVisible(b);
        int width;
        if (a.Int("Col_Width", width))
            col->SetWidth(width);
        FCols.push_back(std::move(col));
    }
}

// --- Rows, bars and cells --------------------------------------------------------------------------

void TReader::ReadRows(pugi::xml_node root)
{
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node : root.children("Row")) {
        if (static_cast<int>(nodes.size()) >= MaxRows)
            Damaged(QStringLiteral("The document has more than %1 rows.").arg(MaxRows));
        nodes.push_back(node);
    }
    const int n = static_cast<int>(nodes.size());
    // Checked in 64 bits before any row is made; for example, 1,000,000 rows with 21 columns give
    // 21,000,000 cells and end the read.
    if (static_cast<qint64>(n) * static_cast<qint64>(FCols.size()) > MaxCells)
        Damaged(QStringLiteral("The document has more cells than %1.").arg(MaxCells));
    // Room for about two bars per row, so the set is rarely resized while bars are read.
    FBarGuids.reserve(static_cast<size_t>(n) * 2);

    // The tree: a group row holds the rows up to its "AbsoluteEndIndex"; ranges nest.
    struct TOpen {
        TGanttRow* Row;
        int End;
    };
    std::vector<TOpen> open;
    FAbs.reserve(static_cast<size_t>(n));
    // The first pass builds only the tree, so every row exists before any bar, cell or link is
    // read.
    for (int i = 0; i < n; ++i) {
        // Making a hundred thousand rows takes long enough to hear a cancel on the way.
        Progress(TGanttProjectFile::ReadPercentParsed, TGanttProjectFile::ReadPercentRowsMade, i, n);
        TAttrs a(nodes[static_cast<size_t>(i)]);
        int rowIndex = i;
        // The index is optional, but one that is present must equal the element's position.
        if (a.Int("RowIndex", rowIndex) && rowIndex != i)
            Damaged(QStringLiteral("Row element %1 names row %2.").arg(i).arg(rowIndex));
        // Closes the groups whose range ended above this row. For example, a group at row 2 with
        // end 5 holds rows 3 to 5 and is popped when row 6 comes.
        while (!open.empty() && open.back().End < i)
            open.pop_back();
        std::unique_ptr<TGanttRow> owned = TGanttRow::CreateWithoutCells(C);
        TGanttRow* row = owned.get();
        if (open.empty()) {
            // Orders go 1000, 2000, 3000 … among siblings, leaving room to insert rows between
            // them.
            row->SetOrder((static_cast<double>(FTop.size()) + 1) * 1000);
            FTop.push_back(std::move(owned));
        } else {
            TGanttRow* parent = open.back().Row;
            row->SetParent(parent);
            row->SetOrder((static_cast<double>(parent->ChildCount()) + 1) * 1000);
            parent->AppendChild(std::move(owned));
        }
        FAbs.push_back(row);
        if (a.Text("IsGroupRow") == QLatin1String("True")) {
            const int end = ReadInt(a.Text("AbsoluteEndIndex"), "AbsoluteEndIndex");
            // For example, a group at row 2 of 10 rows inside a group ending at row 7 must end
            // between 3 and 7: its range must lie below it, inside the document and inside the
            // enclosing group.
            if (end <= i || end >= n || (!open.empty() && end > open.back().End))
                Damaged(QStringLiteral("The group row %1 holds rows that are not below it.").arg(i + 1));
            open.push_back({row, end});
        }
    }
    // The second pass reads each row's values, bars and cells once the tree exists.
    for (int i = 0; i < n; ++i) {
        TAttrs a(nodes[static_cast<size_t>(i)]);
        ReadRow(a, nodes[static_cast<size_t>(i)], FAbs[static_cast<size_t>(i)], i);
        Progress(TGanttProjectFile::ReadPercentRowsMade, TGanttProjectFile::ReadPercentRows, i + 1, n);
    }
}

void TReader::ReadRow(TAttrs& a, pugi::xml_node node, TGanttRow* row, int index)
{
    // Looked up in the order the file has them, converted with the height first.
    const char* tags[] = {a.Raw("Tag"), a.Raw("Tag2"), a.Raw("Tag3"), a.Raw("Tag4"), a.Raw("ID"), a.Raw("Visible")};
    // Each value starts from the row's default and is stored back as it was read.
    const auto into = [row](auto AValue, auto ARead, auto AStore) {
        ARead(AValue);
        (row->*AStore)(AValue);
    };
    // Height, tags, ID and Visible use the unguarded conversions: with no handler on the row's
    // attributes, a value that does not convert ends the read.
    into(row->Height(), [&](int& v) { GuardedInt(a.Raw("RowHeight"), "RowHeight", v); }, &TGanttRow::StoreHeight);
    into(row->Tag(), [&](int& v) { GuardedInt(tags[0], "Tag", v); }, &TGanttRow::SetTag);
    into(row->Tag2(), [&](int& v) { GuardedInt(tags[1], "Tag2", v); }, &TGanttRow::SetTag2);
    into(row->Tag3(), [&](int& v) { GuardedInt(tags[2], "Tag3", v); }, &TGanttRow::SetTag3);
    into(row->Tag4(), [&](int& v) { GuardedInt(tags[3], "Tag4", v); }, &TGanttRow::SetTag4);
    into(row->ID(), [&](int& v) { GuardedInt(tags[4], "ID", v); }, &TGanttRow::SetID);
    into(row->Visible(), [&](bool& v) { GuardedBool(tags[5], "Visible", v); }, &TGanttRow::StoreVisible);
    into(row->AutomaticScheduling(), [&](bool& v) { a.Bool("AutomaticScheduling", v); }, &TGanttRow::SetAutomaticScheduling);
    into(row->Note(), [&](QString& v) { a.Str("Note", v); }, &TGanttRow::SetNote);
    into(row->Collapsed(), [&](bool& v) { a.Bool("Collapsed", v); }, &TGanttRow::SetCollapsed);
    into(row->Color(), [&](TColor& v) { a.Colour("Color", v); }, &TGanttRow::SetColor);
    into(row->AllowResize(), [&](bool& v) { a.Bool("AllowResize", v); }, &TGanttRow::SetAllowResize);
    into(row->DurationDisplayMode(), [&](TSpinDurationMode& v) { a.Enum("DurationDisplayMode", v); },
         &TGanttRow::SetDurationDisplayMode);
    into(row->MileStoneTaskBar(), [&](bool& v) { a.Bool("MileStoneTaskBar", v); }, &TGanttRow::StoreMileStoneTaskBar);
    // Checked after the read, so a height outside 0 to 10000 refuses the file.
    if (row->Height() < 0 || row->Height() > 10000)
        Damaged(QStringLiteral("Row %1 has an impossible height.").arg(index + 1));

    // Once the column count is known, every row gets one cell per column, even those without Cell
    // elements.
    row->AddCells(static_cast<int>(FCols.size()));

    int barCount = 0;
    // The count only switches bar reading on: every Bar child is read, however many there are.
    if (a.Int("BarCount", barCount) && barCount >= 1)
        for (pugi::xml_node bar : node.children("Bar"))
            ReadBar(bar, row, index);
    for (pugi::xml_node cell : node.children("Cell"))
        ReadCell(cell, row, index);
}

void ReadTexts(TAttrs& a, TGanttTextSettings& ts, bool flags)
{
    struct TText {
        const char* Name;
        QString* Text;
        bool* TaskName;
        bool* Duration;
    } const texts[] = {
        {"TextLeft", &ts.TextLeft, &ts.TextLeftTaskName, &ts.TextLeftDurationText},
        {"TextCenter", &ts.TextCenter, &ts.TextCenterTaskName, &ts.TextCenterDurationText},
        {"TextRight", &ts.TextRight, &ts.TextRightTaskName, &ts.TextRightDurationText},
        {"TextBottom", &ts.TextBottom, &ts.TextBottomTaskName, &ts.TextBottomDurationText},
        {"TextTop", &ts.TextTop, &ts.TextTopTaskName, &ts.TextTopDurationText},
    };
    for (const TText& t : texts) {
        *t.Text = a.Text(t.Name);
        if (!flags)
            continue;
        // Room for the longest name, ten bytes, plus "DurationText" and the terminator.
        char flag[64];
        const size_t length = std::strlen(t.Name);
        std::memcpy(flag, t.Name, length);
        std::strcpy(flag + length, "TaskName");
        a.Bool(flag, *t.TaskName);
        std::strcpy(flag + length, "DurationText");
        a.Bool(flag, *t.Duration);
    }
}

void TReader::ReadBar(pugi::xml_node node, TGanttRow* row, int rowIndex)
{
    TAttrs a(node);
    static const TGanttBarType kinds[] = {
        TGanttBarType::btTaskBar,     TGanttBarType::btProgressBar,   TGanttBarType::btMileStoneBar,
        TGanttBarType::btTextBar,     TGanttBarType::btImageBar,      TGanttBarType::btShadowTaskBar,
        TGanttBarType::btShadowProgressBar, TGanttBarType::btSummaryBar,
    };
    // The dates come before the kind in the file; they are converted for bars of a kind read.
    const char* startText = a.Raw("StartDate");
    const char* endText = a.Raw("EndDate");
    const char* typeText = a.Raw("BarType");
    const TGanttBarType* kind = nullptr;
    // An exact, case-sensitive match against the kind identifiers; the first match stays.
    for (const TGanttBarType& k : kinds)
        if (EnumIdentBytes<TGanttBarType>()[static_cast<size_t>(k)] == typeText)
            kind = &k;
    if (!kind) {
        // PERT nodes are made anew for the rows; any other kind is no bar this chart knows.
        if (std::strcmp(typeText, "btPertBar") != 0)
            Warn(QStringLiteral("Row %1: a bar of the unknown kind \"%2\" was skipped.")
                     .arg(rowIndex + 1)
                     .arg(QString::fromUtf8(typeText).left(60)));
        return;
    }
    if (!FNow)
        FNow = Now();
    TDateTime start = *FNow;
    TDateTime end = *FNow + 1;
    // No handler is set on the bar's attributes here, so a date that does not convert ends the
    // read.
    GuardedDate(startText, "StartDate", start);
    GuardedDate(endText, "EndDate", end);
    // Reversed dates are swapped rather than refused.
    if (start > end)
        std::swap(start, end);
    // A milestone has no length: its end is its start.
    if (*kind == TGanttBarType::btMileStoneBar)
        end = start;
    // Made with its row and dates but held only here until the row takes it below.
    std::unique_ptr<TGanttBaseBar> owned = TGanttRow::CreateBar(*kind, row, start, end);
    TGanttBaseBar* b = owned.get();
    const auto barLabel = [rowIndex] { return QStringLiteral("Row %1: the picture of a bar").arg(rowIndex + 1); };

    // Values a missing attribute gives, by kind.
    switch (*kind) {
    case TGanttBarType::btTaskBar:
    case TGanttBarType::btProgressBar: b->SetColor(RGB(255, 0, 0)); break;
    case TGanttBarType::btMileStoneBar: b->SetColor(RGB(0, 82, 121)); break;
    case TGanttBarType::btTextBar:
    case TGanttBarType::btImageBar:
        b->SetHeight(18);
        b->SetColor(clWhite);
        b->SetBorder(false);
        break;
    case TGanttBarType::btShadowTaskBar:
        b->SetHeight(18);
        b->SetColor(RGB(253, 236, 166));
        b->SetBorder(false);
        break;
    case TGanttBarType::btShadowProgressBar:
        b->SetHeight(18);
        b->SetColor(RGB(199, 226, 226));
        b->SetBorder(false);
        break;
    case TGanttBarType::btSummaryBar: b->SetColor(RGB(70, 84, 96)); break;
    default: break;
    }

    const char* guidText = a.Raw("GUID");
    bool known = false;
    // A GUID that does not convert ends the read. A repeated one keeps the bar but not the
    // identity: the bar keeps the GUID it was made with.
    if (*guidText) {
        const TGUID guid = RequiredGuid(guidText, "GUID");
        known = FBarGuids.insert(guid).second;
        if (known)
            b->SetGUID(guid);
        else
            Warn(QStringLiteral("Row %1: a second bar with the identity %2 got a new one.")
                     .arg(rowIndex + 1)
                     .arg(QString::fromUtf8(guidText)),
                 TOpenWarningKind::Changed);
    }
    // Records the bar's own GUID when the file gave none or a repeat, so later bars and
    // assignments check against it too.
    if (!known)
        FBarGuids.insert(b->GUID());
    bool flag;
    int number;
    TColor colour;
    if (a.Bool("Locked", flag))
        b->SetLocked(flag);
    if (a.Int("Height", number))
        b->SetHeight(number);
    if (a.Colour("Color", colour))
        b->SetColor(colour);
    if (a.Int("Tag", number))
        b->SetTag(number);
    if (a.Bool("Border", flag))
        b->SetBorder(flag);
    if (a.Int("BorderWidth", number))
        b->SetBorderWidth(number);
    if (a.Colour("BorderColor", colour))
        b->SetBorderColor(colour);
    TGanttTextSettings ts = b->TextSettings();
    // Only task and summary bars read the task-name and duration flags of their texts.
    ReadTexts(a, ts, *kind == TGanttBarType::btTaskBar || *kind == TGanttBarType::btSummaryBar);
    TFont font = ts.Font();
    ReadFont(a, "TextSettings_Font_", font, TFontRead::Guarded);
    ts.SetFont(font);
    b->SetTextSettings(ts);
    if (a.Bool("Hint", flag))
        b->SetHint(flag);
    if (a.Bool("DefaultHint", flag))
        b->SetDefaultHint(flag);
    b->SetHintTitle(a.Text("HintTitle"));
    b->SetHintDescription(a.Text("HintDescription"));

    // The attribute sets below differ by the bar's class; each kind reads only its own.
    if (auto* t = dynamic_cast<TGanttTaskBar*>(b)) {
        // The options are read in place; with no handler, a value that does not convert ends the
        // read.
        t->EditDrawOptions([&a](TBarDrawOptions& o) {
            a.Enum("DrawStyle", o.DrawStyle);
            a.Enum("GradientDirection", o.GradientDirection);
            a.Colour("GradientStartColor", o.GradientStartColor);
            a.Colour("GradientEndColor", o.GradientEndColor);
            a.Enum("BrushStyle", o.BrushStyle);
            a.Colour("PatternColor", o.PatternColor);
            a.Colour("ProgressColor", o.ProgressColor);
        });
        if (a.Int("Progress", number))
            t->SetProgress(number);
        QString text;
        if (a.Str("BufferTimeLeft", text))
            t->SetBufferTimeLeft(ReadDayCount(text, "BufferTimeLeft"));
        if (a.Str("BufferTimeRight", text))
            t->SetBufferTimeRight(ReadDayCount(text, "BufferTimeRight"));
        if (a.Colour("MileStoneTaskBarColor", colour))
            t->SetMileStoneTaskBarColor(colour);
        // Read into copies, so that a bar without glyphs keeps sharing the default ends.
        TPicture glyph = t->StartGlyph();
        ReadPictureKept(a, "StartGlyph", glyph, barLabel);
        t->SetStartGlyph(glyph);
        glyph = t->EndGlyph();
        ReadPictureKept(a, "EndGlyph", glyph, barLabel);
        t->SetEndGlyph(glyph);
        TBarShape shape;
        TCellHorzAlign align;
        if (a.Enum("StartShape", shape))
            t->SetStartShape(shape);
        if (a.Colour("StartShapeColor", colour))
            t->SetStartShapeColor(colour);
        if (a.Enum("StartShapeAlignment", align))
            t->SetStartShapeAlignment(align);
        if (a.Enum("EndShape", shape))
            t->SetEndShape(shape);
        if (a.Colour("EndShapeColor", colour))
            t->SetEndShapeColor(colour);
        if (a.Enum("EndShapeAlignment", align))
            t->SetEndShapeAlignment(align);
        // The attribute names of an assigned person, in the order ReadPersonFields takes them.
        static const char* const names[7] = {"AssignedHuman_ID",    "AssignedHuman_Name",         "AssignedHuman_Job",
                                             "AssignedHuman_Phone", "AssignedHuman_Email",        "AssignedHuman_StandardRate",
                                             "AssignedHuman_Description"};
        int position = 0;
        for (pugi::xml_node person : node.children("BarAssignedHumans")) {
            ++position;
            TAttrs pa(person);
            // Each assigned person gets its own handler, so a bad id, rate or index is reported
            // and the person kept with a default.
            KeepOnBadValue(pa, [rowIndex, position] {
                return QStringLiteral("Row %1: the assigned person %2").arg(rowIndex + 1).arg(position);
            });
            TBarPerson assigned;
            assigned.Bar = t->GUID();
            assigned.Data = ReadPersonFields(pa, names);
            pa.Int("AssignedHuman_Index", assigned.Index);
            FBarPeople.push_back(std::move(assigned));
        }
    } else if (auto* m = dynamic_cast<TGanttMileStoneBar*>(b)) {
        // Read straight into the milestone's picture.
        ReadPictureKept(a, "Picture", m->Picture(), barLabel);
        if (a.Int("GlpyhTag", number))
            m->SetGlpyhTag(number);
    } else if (auto* t = dynamic_cast<TGanttTextBar*>(b)) {
        // A text bar's own defaults, set before its attributes are read.
        t->SetWidth(50);
        t->SetTransparent(false);
        if (a.Int("Width", number))
            t->SetWidth(number);
        t->SetTitle(a.Text("Title"));
        if (a.Bool("ShowTitle", flag))
            t->SetShowTitle(flag);
        t->SetText(a.Text("Text"));
        TFont f = t->Font();
        ReadFont(a, "Font_", f, TFontRead::Guarded);
        t->SetFont(f);
        TFont tf = t->TitleFont();
        ReadFont(a, "TitleFont_", tf, TFontRead::Guarded);
        t->SetTitleFont(tf);
        if (a.Bool("Transparent", flag))
            t->SetTransparent(flag);
        if (a.Int("VerticalRowOffset", number))
            t->SetVerticalRowOffset(number);
        TBarWidthMode mode;
        if (a.Enum("WidthMode", mode))
            t->SetWidthMode(mode);
    } else if (auto* im = dynamic_cast<TGanttImageBar*>(b)) {
        // An image bar's default width, set before its attributes are read.
        im->SetWidth(50);
        if (a.Int("Width", number))
            im->SetWidth(number);
        if (a.Bool("Proportional", flag))
            im->SetProportional(flag);
        ReadPictureKept(a, "Picture", im->Picture(), barLabel, ImageBarHeldSide);
        im->SetStringData1(a.Text("StringData1"));
        if (a.Int("VerticalRowOffset", number))
            im->SetVerticalRowOffset(number);
        TBarWidthMode mode;
        if (a.Enum("WidthMode", mode))
            im->SetWidthMode(mode);
    }
    // The bar goes to its row only when every attribute was read.
    row->AppendBar(std::move(owned));
}

void TReader::ReadCell(pugi::xml_node node, TGanttRow* row, int rowIndex)
{
    TAttrs a(node);
    try {
        // Inside the try: a missing or bad index, or one past the row's cells, skips only this
        // cell with a warning.
        const int index = RequiredInt(a.Raw("CellIndex"), "CellIndex");
        if (index < 0 || index >= row->CellCount())
            Damaged(QStringLiteral("there is no column %1").arg(static_cast<qint64>(index) + 1));
        // Set once the index is known, so a bad value is reported with the cell's row and column
        // and the cell is kept.
        KeepOnBadValue(a, [rowIndex, index] { return QStringLiteral("Row %1: the cell of column %2").arg(rowIndex + 1).arg(index + 1); });
        // LongText may throw a cancel, which this catch does not take: it ends the read.
        QString text = LongText(a, "CellText");
        TGanttCell* cell = row->GetGanttCell(index);
        // Each value starts from the cell's current one and changes only when its attribute
        // converted.
        TCellVerticalAlign v = cell->VertAlignment();
        TCellHorzAlign h = cell->HorzAlignment();
        bool wrap = cell->WordWrap();
        TColor colour = cell->Color();
        TFont font = cell->Font();
        a.Enum("Cell_VertAlignment", v);
        a.Enum("Cell_HorzAlignment", h);
        a.Bool("CellWordWrap", wrap);
        a.Colour("CellColor", colour);
        ReadFont(a, "Cell_Font_", font, TFontRead::Guarded);
        // Last in the file.
        QVariant value;
        // A value is taken only for an image-combo cell whose value text is not empty.
        if (std::strcmp(a.Raw("CellEditor"), "TImageComboBoxEditorProperties") == 0)
            if (pugi::xml_node combo = node.child("CellImageComboBox"))
                if (*combo.attribute("value").value())  // an empty text stands for no value
                    value = QString::fromUtf8(combo.attribute("value").value());
        // Nothing is stored until every value was read, so a skipped cell stays as the row made
        // it.
        cell->SetText(text);
        if (value.isValid())
            cell->SetValue(value);
        cell->SetVertAlignment(v);
        cell->SetHorzAlignment(h);
        cell->SetWordWrap(wrap);
        cell->SetColor(colour);
        cell->SetFont(font);
    } catch (const EProjectFileError& e) {
        Warn(QStringLiteral("Row %1: a cell was skipped: %2").arg(rowIndex + 1).arg(e.Message()));
    }
}

// --- Links ----------------------------------------------------------------------------------------

void TReader::ReadLinks(pugi::xml_node root)
{
    // Cycles are found on a graph of the links read so far, in file order.
    TConnectionGraph graph;
    std::vector<std::unique_ptr<TBarConnection>> probes;
    std::set<std::pair<TGUID, TGUID>> pairs;
    int position = 0;
    auto barAt = [this](int rowIndex, int barIndex) -> TGanttBaseBar* {
        if (rowIndex < 0 || rowIndex >= static_cast<int>(FAbs.size()))
            return nullptr;
        TGanttRow* row = FAbs[static_cast<size_t>(rowIndex)];
        if (barIndex < 0 || barIndex >= row->BarCount())
            return nullptr;
        return row->GetBar(barIndex);
    };
    const auto linkNodes = root.children("GanttConnection");
    // Counted first for the reservations and the progress steps.
    const auto linkCount = std::distance(linkNodes.begin(), linkNodes.end());
    const auto links = static_cast<std::size_t>(linkCount);
    // A link adds at most two bars to the graph, and there are no more bars than FBarGuids holds.
    graph.Reserve(std::min(2 * links, FBarGuids.size()), links);
    probes.reserve(links);
    FLinks.reserve(links);
    for (pugi::xml_node node : linkNodes) {
        ++position;
        Progress(TGanttProjectFile::ReadPercentRows, TGanttProjectFile::ReadPercentLinks, position, linkCount);
        TAttrs a(node);
        // Looked up in the order the file has them.
        const char* fromIndexText = a.Raw("BarFromIndex");
        const char* toIndexText = a.Raw("BarToIndex");
        const char* typeText = a.Raw("ConnectionType");
        const char* lagText = a.Raw("MinDistance");
        const char* fixedText = a.Raw("DistanceFixed");
        const char* colourText = a.Raw("Color");
        const char* fromRowText = a.Raw("BarFrom_Row_AbsoluteIndex");
        const char* toRowText = a.Raw("BarTo_Row_AbsoluteIndex");
        const char* daysText = a.Raw("MinDistanceDays");
        try {
            // The type, rows and indexes have no handler yet: a fault in any of them skips the
            // link.
            const auto type = Required<TBarConnectionType>(typeText, "ConnectionType", ReadWrittenEnum<TBarConnectionType>,
                                                           ReadEnum<TBarConnectionType>);
            const int toRow = RequiredInt(toRowText, "BarTo_Row_AbsoluteIndex");
            const int toIndex = RequiredInt(toIndexText, "BarToIndex");
            const int fromRow = RequiredInt(fromRowText, "BarFrom_Row_AbsoluteIndex");
            const int fromIndex = RequiredInt(fromIndexText, "BarFromIndex");
            // barAt gives null for a row or bar index outside the rows read.
            TGanttBaseBar* to = barAt(toRow, toIndex);
            TGanttBaseBar* from = barAt(fromRow, fromIndex);
            if (!from || !to)
                Damaged(QStringLiteral("it names a bar that does not exist"));
            if (from == to || !from->AllowConnections() || !to->AllowConnections())
                Damaged(QStringLiteral("its bars take no link between them"));
            TUndoConnection link;
            link.BarFromGUID = from->GUID();
            link.BarToGUID = to->GUID();
            link.ConnectionType = type;
            // Only after the bars are known: from here a bad lag, flag or colour keeps the link
            // with a default.
            KeepOnBadValue(a, [position] { return QStringLiteral("Link %1").arg(position); });
            double days = 0;
            bool daysRead = false;
            // The day count is preferred; "MinDistance" is read only when it did not give a value.
            a.Try([&] { daysRead = GuardedFloat(daysText, "MinDistanceDays", days); });
            if (!daysRead && *lagText)
                a.Try([&] { days = ReadDayCount(QString::fromUtf8(lagText), "MinDistance"); });
            link.MinDistance = days;
            a.Into(link.DistanceFixed, [&](bool& v) { return GuardedBool(fixedText, "DistanceFixed", v); });
            a.Into(link.Color, [&](TColor& v) { return GuardedColour(colourText, "Color", v); });
            // The first link between two bars is kept; later ones are dropped without a warning.
            if (!pairs.insert({link.BarFromGUID, link.BarToGUID}).second)
                continue;  // the same two bars once only
            // A connection made only to test the graph for a cycle; the data controller gets the
            // TUndoConnection, not this.
            auto probe = std::make_unique<TBarConnection>(C, link.BarFromGUID, link.BarToGUID, type);
            if (!graph.Add(probe.get())) {
                Warn(QStringLiteral("The link from row %1 to row %2 was dropped: it would close a cycle.")
                         .arg(fromRow + 1)
                         .arg(toRow + 1));
                continue;
            }
            probes.push_back(std::move(probe));
            FLinks.push_back(link);
        } catch (const EProjectFileError& e) {
            Warn(QStringLiteral("Link %1 was skipped: %2").arg(position).arg(e.Message()));
        }
    }
    // The graph lets go of the probes here, before they are destroyed with the locals declared
    // after it.
    graph.Clear();
}

// --- The chart node ---------------------------------------------------------------------------------

// The chart element's settings: each converted now, queued and set at the commit.
class TQueuedSettings {
public:
    // Conversions run at once, so a fault is found during the read; only the setting is deferred
    // until Commit runs the queued setters.
    TQueuedSettings(TAttrs& AAttrs, std::vector<std::function<void()>>& ASetters,
                    std::function<void(const QString&)> AWarn)
        : A(AAttrs), FSetters(ASetters), FWarn(std::move(AWarn))
    {
    }

    void Set(std::function<void()> f) { FSetters.push_back(std::move(f)); }
    // Guarded: a value that is missing or does not convert leaves the setting as it is.
    void Bool(const char* n, std::function<void(bool)> set) { Guarded<bool>(n, &TAttrs::Bool, std::move(set)); }
    void Int(const char* n, std::function<void(int)> set) { Guarded<int>(n, &TAttrs::Int, std::move(set)); }
    void Colour(const char* n, std::function<void(TColor)> set) { Guarded<TColor>(n, &TAttrs::Colour, std::move(set)); }
    void Date(const char* n, std::function<void(TDateTime)> set) { Guarded<TDateTime>(n, &TAttrs::Date, std::move(set)); }
    void Text(const char* n, std::function<void(QString)> set) { Guarded<QString>(n, &TAttrs::Str, std::move(set)); }
    // A view's date: the view keeps it inside the days the program holds, so a day outside
    // them opens clamped, with a warning, instead of refusing the file.
    void ViewDate(const char* n, std::function<void(TDateTime)> set)
    {
        // No handler is set on the chart's attributes, so a date text that does not convert ends
        // the read.
        const char* t = A.Raw(n);
        if (!*t)
            return;
        const QString text = QString::fromUtf8(t);
        const TDateTime v = ReadUnboundedDate(text, n);
        const TDateTime held = TCustomTimeAxisView::ClampDate(v);
        // Only a change of day is reported; a time moved within the same day is not.
        if (DateOf(held) != DateOf(v) && FWarn)
            FWarn(QStringLiteral("The attribute \"%1\" holds \"%2\", a date outside the days this program holds (%3): "
                                 "the view uses %4 instead.")
                      .arg(QLatin1String(n), text.left(80), DateRangeText(), ToQDate(held).toString(Qt::ISODate)));
        // The unclamped date is queued; the view clamps it when it is set.
        Set([=] { set(v); });
    }
    // Always converted, an empty value included.
    void AlwaysBool(const char* n, std::function<void(bool)> set)
    {
        // The empty text goes to the conversion like any other, and its result is queued.
        const bool v = ReadBool(A.Text(n), n);
        Set([=] { set(v); });
    }
    void AlwaysInt(const char* n, std::function<void(int)> set)
    {
        const int v = ReadInt(A.Text(n), n);
        Set([=] { set(v); });
    }
    void AlwaysColour(const char* n, std::function<void(TColor)> set)
    {
        const TColor v = ReadColour(A.Text(n), n);
        Set([=] { set(v); });
    }
    // current is a copy of the target's font; the members read change only that copy, which the
    // setter stores at the commit.
    void Font(const char* prefix, TFont current, TFontRead mode, std::function<void(const TFont&)> set)
    {
        ReadFont(A, prefix, current, mode);
        Set([=] { set(current); });
    }
    // The five settings of a bar-options block, all converted even when empty.
    void BarOptions(const char* prefix, TGanttDefaultBarOptions* o, bool colour)
    {
        // Every member is converted, even when empty, and the border colour always; the fill
        // colour only when colour is true.
        const QByteArray p(prefix);
        AlwaysBool((p + "ApplyOptions").constData(), [o](bool v) { o->SetApplyOptions(v); });
        AlwaysBool((p + "Border").constData(), [o](bool v) { o->SetBorder(v); });
        AlwaysColour((p + "BorderColor").constData(), [o](TColor v) { o->SetBorderColor(v); });
        AlwaysInt((p + "BorderWidth").constData(), [o](int v) { o->SetBorderWidth(v); });
        if (colour)
            AlwaysColour((p + "Color").constData(), [o](TColor v) { o->SetColor(v); });
    }
    // All five members, colour included, each only when present.
    void GuardedBarOptions(const char* prefix, TGanttDefaultBarOptions* o)
    {
        const QByteArray p(prefix);
        Bool((p + "ApplyOptions").constData(), [o](bool v) { o->SetApplyOptions(v); });
        Bool((p + "Border").constData(), [o](bool v) { o->SetBorder(v); });
        Colour((p + "BorderColor").constData(), [o](TColor v) { o->SetBorderColor(v); });
        Int((p + "BorderWidth").constData(), [o](int v) { o->SetBorderWidth(v); });
        Colour((p + "Color").constData(), [o](TColor v) { o->SetColor(v); });
    }

    TAttrs& A;

private:
    template <typename T, typename R, typename F>
    void Guarded(const char* n, R read, F set)
    {
        // Only a value that was present and converted is queued.
        T v{};
        if ((A.*read)(n, v))
            Set([=] { set(v); });
    }

    std::vector<std::function<void()>>& FSetters;
    std::function<void(const QString&)> FWarn;
};

// Uses the TQueuedSettings named q in scope; v is captured by value, so TARGET sees the converted
// enum at the commit.
#define Q_ENUM_ATTR(NAME, TYPE, TARGET)                  \
    {                                                    \
        TYPE v{};                                        \
        if (q.A.Enum(NAME, v))                           \
            q.Set([=] { TARGET; });                      \
    }

// The Gantt and AOA views' time axes and the view shown.
void ReadViews(TQueuedSettings& q, TGanttChart* c)
{
    TGanttChartView* gv = c->GanttChartView();
    TAOAChartView2* av = c->AOAChartView();
    Q_ENUM_ATTR("GanttChart_GanttChartView_DragNewBarType", TCreateNewBarType, gv->SetDragNewBarType(v));
    // The unit first, so that the start date is aligned by the stored unit, not by the one the
    // chart had before.
    Q_ENUM_ATTR("GanttChart_GanttChartView_TimeMode", TGanttChartTimeMode, gv->SetTimeMode(v));
    q.ViewDate("GanttChart_GanttChartView_ScrollRangeStart", [gv](TDateTime v) { gv->SetScrollRangeStart(v); });
    q.ViewDate("GanttChart_GanttChartView_ScrollRangeEnd", [gv](TDateTime v) { gv->SetScrollRangeEnd(v); });
    q.ViewDate("GanttChart_GanttChartView_StartDate", [gv](TDateTime v) { gv->SetStartDate(v); });
    q.Int("GanttChart_GanttChartView_GanttCellWidth", [gv](int v) { gv->SetGanttCellWidth(v); });
    q.Int("GanttChart_GanttChartView_GanttDaySpace", [gv](int v) { gv->SetGanttDaySpace(v); });
    q.Int("GanttChart_GanttChartView_AOADaySpace", [gv](int v) { gv->SetAOADaySpace(v); });
    q.Int("GanttChart_GanttChartView_DaySpace", [gv](int v) { gv->SetDaySpace(v); });
    Q_ENUM_ATTR("GanttChart_AOAChartView_DragNewBarType", TCreateNewBarType, av->SetDragNewBarType(v));
    Q_ENUM_ATTR("GanttChart_AOAChartView_TimeMode", TGanttChartTimeMode, av->SetTimeMode(v));
    q.ViewDate("GanttChart_AOAChartView_ScrollRangeStart", [av](TDateTime v) { av->SetScrollRangeStart(v); });
    q.ViewDate("GanttChart_AOAChartView_ScrollRangeEnd", [av](TDateTime v) { av->SetScrollRangeEnd(v); });
    q.ViewDate("GanttChart_AOAChartView_StartDate", [av](TDateTime v) { av->SetStartDate(v); });
    q.Int("GanttChart_AOAChartView_GanttCellWidth", [av](int v) { av->SetGanttCellWidth(v); });
    q.Int("GanttChart_AOAChartView_DaySpace", [av](int v) { av->SetDaySpace(v); });
    // Queued after the day-space setters, so it runs with the values read for them.
    q.Set([c, gv, av] {
        if (c->GraphType() == TGraphType::gtGantt)
            gv->SetDaySpace(gv->GanttDaySpace());
        else if (c->GraphType() == TGraphType::gtAOA)
            av->SetDaySpace(gv->AOADaySpace());
    });
    Q_ENUM_ATTR("GanttChart_GraphType", TGraphType, c->SetGraphType(v));
    q.Int("GanttChart_HeaderHeight", [c](int v) { c->SetHeaderHeight(v); });
}

void ReadIndicatorColumn(TQueuedSettings& q, TGanttIndicatorColumn* ic)
{
    q.Bool("GanttChart_IndicatorColumn_AllowResize", [ic](bool v) { ic->SetAllowResize(v); });
    q.Bool("GanttChart_IndicatorColumn_AutoWidth", [ic](bool v) { ic->SetAutoWidth(v); });
    {
        // Always queued: an empty or missing caption clears the indicator column's caption.
        const QString caption = q.A.Text("GanttChart_IndicatorColumn_Caption");
        q.Set([ic, caption] { ic->SetCaption(caption); });
    }
    q.Colour("GanttChart_IndicatorColumn_Color", [ic](TColor v) { ic->SetColor(v); });
    q.Font("GanttChart_IndicatorColumn_Font_", ic->Font(), TFontRead::Guarded, [ic](const TFont& f) { ic->SetFont(f); });
    q.Font("GanttChart_IndicatorColumn_FontRow_", ic->FontRow(), TFontRead::Guarded,
           [ic](const TFont& f) { ic->SetFontRow(f); });
    q.Colour("GanttChart_IndicatorColumn_HeaderColor", [ic](TColor v) { ic->SetHeaderColor(v); });
    Q_ENUM_ATTR("GanttChart_IndicatorColumn_HorzAlignment", TCellHorzAlign, ic->SetHorzAlignment(v));
    q.Int("GanttChart_IndicatorColumn_MaxWidth", [ic](int v) { ic->SetMaxWidth(v); });
    q.Int("GanttChart_IndicatorColumn_MinWidth", [ic](int v) { ic->SetMinWidth(v); });
    Q_ENUM_ATTR("GanttChart_IndicatorColumn_NodeCollapserAlign", TNodeCollapserAlign, ic->SetNodeCollapserAlign(v));
    Q_ENUM_ATTR("GanttChart_IndicatorColumn_Numeration", TRowNumeration, ic->SetNumeration(v));
    q.Bool("GanttChart_IndicatorColumn_Printable", [ic](bool v) { ic->SetPrintable(v); });
    q.Int("GanttChart_IndicatorColumn_TreeNodeIndentWidth", [ic](int v) { ic->SetTreeNodeIndentWidth(v); });
    q.Bool("GanttChart_IndicatorColumn_UseRowColorAsColor", [ic](bool v) { ic->SetUseRowColorAsColor(v); });
    Q_ENUM_ATTR("GanttChart_IndicatorColumn_VertAlignment", TCellVerticalAlign, ic->SetVertAlignment(v));
    q.Bool("GanttChart_IndicatorColumn_Visible", [ic](bool v) { ic->SetVisible(v); });
    q.Int("GanttChart_IndicatorColumn_Width", [ic](int v) { ic->SetWidth(v); });
}

void ReadLegendAndSchedule(TQueuedSettings& q, TGanttLegend* lg, TGanttOptionsSchedule* os)
{
    // The legend's fields are assigned directly; there is no setter to call.
    q.Colour("GanttChart_Legend_BorderColor", [lg](TColor v) { lg->BorderColor = v; });
    q.Int("GanttChart_Legend_BorderWidth", [lg](int v) { lg->BorderWidth = v; });
    q.Colour("GanttChart_Legend_Color", [lg](TColor v) { lg->Color = v; });
    Q_ENUM_ATTR("GanttChart_Legend_Position", TGanttLegendPosition, lg->Position = v);
    q.Bool("GanttChart_Legend_Visible", [lg](bool v) { lg->Visible = v; });
    q.Bool("GanttChart_OptionsSchedule_ScheduleBarsToWorkingTimes", [os](bool v) { os->SetScheduleBarsToWorkingTimes(v); });
    Q_ENUM_ATTR("GanttChart_OptionsSchedule_SnapToTime", TSnapToTimeMode, os->SetSnapToTime(v));
    q.Bool("GanttChart_OptionsSchedule_UpdateCriticalPath", [os](bool v) { os->SetUpdateCriticalPath(v); });
}

// The view options: colours and grid, the critical path, default cells and every default bar
// kind.
void ReadViewOptions(TQueuedSettings& q, TGanttOptionsView* ov)
{
    q.Colour("GanttChart_OptionsView_ColorHot", [ov](TColor v) { ov->SetColorHot(v); });
    q.Colour("GanttChart_OptionsView_ColorHotDarker", [ov](TColor v) { ov->SetColorHotDarker(v); });
    q.Int("GanttChart_OptionsView_DefaultRowHeight", [ov](int v) { ov->SetDefaultRowHeight(v); });
    q.Bool("GanttChart_OptionsView_DrawGridLinesSoft", [ov](bool v) { ov->SetDrawGridLinesSoft(v); });
    q.Colour("GanttChart_OptionsView_GridLineBorderColor", [ov](TColor v) { ov->SetGridLineBorderColor(v); });
    q.Colour("GanttChart_OptionsView_ColorSelected", [ov](TColor v) { ov->SetColorSelected(v); });
    q.Colour("GanttChart_OptionsView_GridLineColor", [ov](TColor v) { ov->SetGridLineColor(v); });
    q.Colour("GanttChart_OptionsView_GridLineSoftColor", [ov](TColor v) { ov->SetGridLineSoftColor(v); });
    q.Colour("GanttChart_OptionsView_GridProgressSplitLineColor", [ov](TColor v) { ov->SetGridProgressSplitLineColor(v); });
    q.Text("GanttChart_OptionsView_NoDataToDisplay", [ov](const QString& v) { ov->SetNoDataToDisplay(v); });
    q.Bool("GanttChart_OptionsView_ProgressBarMaxHeight", [ov](bool v) { ov->SetProgressBarMaxHeight(v); });
    q.Colour("GanttChart_OptionsView_SelectionRangeColor", [ov](TColor v) { ov->SetSelectionRangeColor(v); });
    q.Bool("GanttChart_OptionsView_ShowBarButtons", [ov](bool v) { ov->SetShowBarButtons(v); });
    q.Bool("GanttChart_OptionsView_ShowVerticalGridLines", [ov](bool v) { ov->SetShowVerticalGridLines(v); });
    q.Bool("GanttChart_OptionsView_TaskBarMaxHeight", [ov](bool v) { ov->SetTaskBarMaxHeight(v); });
    TCriticalPathOptions* cp = ov->CriticalPathOptions();
    q.Colour("GanttChart_OptionsView_CriticalPathOptions_Color", [cp](TColor v) { cp->SetColor(v); });
    Q_ENUM_ATTR("GanttChart_OptionsView_CriticalPathOptions_PenStyle", TPenStyle, cp->SetPenStyle(v));
    q.Bool("GanttChart_OptionsView_CriticalPathOptions_Visible", [cp](bool v) { cp->SetVisible(v); });
    TGanttDefaultCellOptions* co = ov->DefaultCellOptions();
    q.Colour("GanttChart_OptionsView_DefaultCellOptions_Color", [co](TColor v) { co->SetColor(v); });
    q.Font("GanttChart_OptionsView_DefaultCellOptions_Font_", co->Font(), TFontRead::CellDefault,
           [co](const TFont& f) { co->SetFont(f); });
    // Always converted, even when empty.
    q.AlwaysBool("GanttChart_OptionsView_DefaultCellOptions_UseFontForEditor",
                 [co](bool v) { co->SetUseFontForEditor(v); });
    q.BarOptions("GanttChart_OptionsView_DefaultImageBarOptions_", ov->DefaultImageBarOptions(), true);
    q.BarOptions("GanttChart_OptionsView_DefaultMileStoneBarOptions_", ov->DefaultMileStoneBarOptions(), true);
    q.BarOptions("GanttChart_OptionsView_DefaultProgressBarOptions_", ov->DefaultProgressBarOptions(), true);
    // The summary colour is read as stored.
    q.BarOptions("GanttChart_OptionsView_DefaultSummaryBarOptions_", ov->DefaultSummaryBarOptions(), true);
    TGanttDefaultTaskBarOptions* tb = ov->DefaultTaskBarOptions();
    q.AlwaysBool("GanttChart_OptionsView_DefaultTaskBarOptions_ApplyOptions", [tb](bool v) { tb->SetApplyOptions(v); });
    q.AlwaysBool("GanttChart_OptionsView_DefaultTaskBarOptions_Border", [tb](bool v) { tb->SetBorder(v); });
    q.AlwaysColour("GanttChart_OptionsView_DefaultTaskBarOptions_BorderColor",
                   [tb](TColor v) { tb->SetBorderColor(v); });
    q.AlwaysInt("GanttChart_OptionsView_DefaultTaskBarOptions_BorderWidth", [tb](int v) { tb->SetBorderWidth(v); });
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_BrushStyle", TBrushStyle, tb->SetBrushStyle(v));
    q.AlwaysColour("GanttChart_OptionsView_DefaultTaskBarOptions_Color", [tb](TColor v) { tb->SetColor(v); });
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_DrawStyle", TGanttBarDrawStyle, tb->SetDrawStyle(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_GradientDirection", TGradientDirection,
                tb->SetGradientDirection(v));
    q.Colour("GanttChart_OptionsView_DefaultTaskBarOptions_GradientEndColor",
             [tb](TColor v) { tb->SetGradientEndColor(v); });
    q.Colour("GanttChart_OptionsView_DefaultTaskBarOptions_GradientStartColor",
              [tb](TColor v) { tb->SetGradientStartColor(v); });
    q.Colour("GanttChart_OptionsView_DefaultTaskBarOptions_PatternColor", [tb](TColor v) { tb->SetPatternColor(v); });
    q.Colour("GanttChart_OptionsView_DefaultTaskBarOptions_ProgressColor", [tb](TColor v) { tb->SetProgressColor(v); });
    // Set in the bar options for task bars still to come; read back so that a save and an open keep it.
    q.Colour("GanttChart_OptionsView_DefaultTaskBarOptions_MileStoneTaskBarColor",
             [tb](TColor v) { tb->SetMileStoneTaskBarColor(v); });
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_TextTop", TGanttBarDrawText, tb->SetTextTop(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_TextBottom", TGanttBarDrawText, tb->SetTextBottom(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_TextLeft", TGanttBarDrawText, tb->SetTextLeft(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_TextRight", TGanttBarDrawText, tb->SetTextRight(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultTaskBarOptions_TextCenter", TGanttBarDrawText, tb->SetTextCenter(v));
    // The same options object as the summary bar block read above; this part reads its text
    // placements.
    TGantTDefaultSummaryBarOptions* sb = ov->DefaultSummaryBarOptions();
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultSummaryBarOptions_TextTop", TGanttBarDrawText, sb->SetTextTop(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultSummaryBarOptions_TextBottom", TGanttBarDrawText, sb->SetTextBottom(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultSummaryBarOptions_TextLeft", TGanttBarDrawText, sb->SetTextLeft(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultSummaryBarOptions_TextRight", TGanttBarDrawText, sb->SetTextRight(v));
    Q_ENUM_ATTR("GanttChart_OptionsView_DefaultSummaryBarOptions_TextCenter", TGanttBarDrawText, sb->SetTextCenter(v));
    TGanttDefaultTextBarOptions* xb = ov->DefaultTextBarOptions();
    // Unlike the other bar kinds, the text bar's five options are read only when present.
    q.GuardedBarOptions("GanttChart_OptionsView_DefaultTextBarOptions_", xb);
    q.Font("GanttChart_OptionsView_DefaultTextBarOptions_Font_", xb->Font(), TFontRead::Guarded,
           [xb](const TFont& f) { xb->SetFont(f); });
    q.Bool("GanttChart_OptionsView_DefaultTextBarOptions_ShowTitle", [xb](bool v) { xb->SetShowTitle(v); });
    q.Font("GanttChart_OptionsView_DefaultTextBarOptions_TitleFont_", xb->TitleFont(), TFontRead::Guarded,
           [xb](const TFont& f) { xb->SetTitleFont(f); });
    q.Bool("GanttChart_OptionsView_DefaultTextBarOptions_Transparent", [xb](bool v) { xb->SetTransparent(v); });
    TGanttDefaultAOABarOptions* ab = ov->DefaultAOABarOptions();
    q.Font("GanttChart_OptionsView_DefaultAOABarOptions_TaskNameFont_", ab->TaskNameFont(), TFontRead::Guarded,
           [ab](const TFont& f) { ab->SetTaskNameFont(f); });
    q.Bool("GanttChart_OptionsView_DefaultAOABarOptions_ShowTaskName", [ab](bool v) { ab->SetShowTaskName(v); });
}

void ReadPertViewAndSplitter(TQueuedSettings& q, TPertChartView* pv, TGanttSplitter* sp)
{
    q.Bool("GanttChart_PertChartView_AutoCreateNewRow", [pv](bool v) { pv->SetAutoCreateNewRow(v); });
    q.Bool("GanttChart_PertChartView_AutoCreatePertBars", [pv](bool v) { pv->SetAutoCreatePertBars(v); });
    q.Bool("GanttChart_PertChartView_AutoExpand", [pv](bool v) { pv->SetAutoExpand(v); });
    Q_ENUM_ATTR("GanttChart_PertChartView_DragPertBarType", TCreateNewPertBarType, pv->SetDragPertBarType(v));
    q.Int("GanttChart_PertChartView_MaxHeight", [pv](int v) { pv->SetMaxHeight(v); });
    q.Int("GanttChart_PertChartView_MaxWidth", [pv](int v) { pv->SetMaxWidth(v); });
    q.Text("GanttChart_PertChartView_PertCaption", [pv](const QString& v) { pv->SetPertCaption(v); });
    q.Colour("GanttChart_PertChartView_PertGridColor", [pv](TColor v) { pv->SetPertGridColor(v); });
    q.Text("GanttChart_PertChartView_PertSubCaption", [pv](const QString& v) { pv->SetPertSubCaption(v); });
    q.Bool("GanttChart_PertChartView_ShowPertGrid", [pv](bool v) { pv->SetShowPertGrid(v); });
    q.Int("GanttChart_PertChartView_SpacingX", [pv](int v) { pv->SetSpacingX(v); });
    q.Int("GanttChart_PertChartView_SpacingY", [pv](int v) { pv->SetSpacingY(v); });
    q.Colour("GanttChart_Splitter_Color", [sp](TColor v) { sp->SetColor(v); });
    q.Colour("GanttChart_Splitter_ColorHot", [sp](TColor v) { sp->SetColorHot(v); });
    q.Colour("GanttChart_Splitter_DotColor", [sp](TColor v) { sp->SetDotColor(v); });
    q.Colour("GanttChart_Splitter_DotColorHot", [sp](TColor v) { sp->SetDotColorHot(v); });
    q.Bool("GanttChart_Splitter_Fixed", [sp](bool v) { sp->Fixed = v; });
    {
        double percent;
        // Read through the guarded float and queued only when present.
        if (q.A.Float("GanttChart_Splitter_OpenPercent", percent))
            q.Set([sp, percent] { sp->SetOpenPercent(percent); });
    }
    q.Int("GanttChart_Splitter_Width", [sp](int v) { sp->SetWidth(v); });
}

#undef Q_ENUM_ATTR

void TReader::ReadChart(pugi::xml_node chart)
{
    TAttrs a(chart);
    // Warnings from the chart's settings, such as a clamped view date, are of the kind Changed.
    TQueuedSettings q(a, FSetters, [this](const QString& AText) { Warn(AText, TOpenWarningKind::Changed); });
    // The chart colour is queued first, so it is set before the views and options.
    q.Colour("GanttChart_Color", [c = C](TColor v) { c->SetColor(v); });
    // Read before the views, so their setters are queued first too.
    ReadDateLines(chart);
    ReadViews(q, C);
    ReadIndicatorColumn(q, C->IndicatorColumn());
    ReadLegendAndSchedule(q, C->Legend(), C->OptionsSchedule());
    ReadViewOptions(q, C->OptionsView());
    ReadPertViewAndSplitter(q, C->PertChartView(), C->Splitter());
    ReadTimeScales(chart);
}

void TReader::ReadDateLines(pugi::xml_node chart)
{
    int position = 0;
    for (pugi::xml_node node : chart.children("DateLines")) {
        ++position;
        TAttrs a(node);
        // Each date line gets its own handler, so a bad value is reported and the line kept with
        // its default.
        KeepOnBadValue(a, [position] { return QStringLiteral("Date line %1").arg(position); });
        try {
            const QString caption = a.Text("GanttChart_DateLines_Caption");
            // Black and the time of the open are this reader's defaults; the other values come
            // from a new date line.
            TColor colour = clBlack;
            a.Colour("GanttChart_DateLines_Color", colour);
            TDateTime date = Now();
            a.Date("GanttChart_DateLines_Date", date);
            TGanttDateLine defaults;
            TGanttDateLineType type = defaults.DateLineType();
            a.Enum("GanttChart_DateLines_DateLineType", type);
            TFont font = defaults.Font();
            ReadFont(a, "GanttChart_DateLines_Font_", font, TFontRead::Guarded);
            TPenStyle pen = defaults.PenStyle();
            a.Enum("GanttChart_DateLines_PenStyle", pen);
            bool showDate = defaults.ShowDateAsCaption();
            a.Bool("GanttChart_DateLines_ShowDateAsCaption", showDate);
            TAlignment horz = defaults.TextHorzAlignment();
            a.Enum("GanttChart_DateLines_TextHorzAlignment", horz);
            TTextOrientation orientation = defaults.TextOrientation();
            a.Enum("GanttChart_DateLines_TextOrientation", orientation);
            TVerticalAlignment vert = defaults.TextVertPosition();
            a.Enum("GanttChart_DateLines_TextVertPosition", vert);
            bool visible = defaults.Visible();
            a.Bool("GanttChart_DateLines_Visible", visible);
            int width = defaults.Width();
            a.Int("GanttChart_DateLines_Width", width);
            TGanttChart* c = C;
            // Queued: at the commit the date lines are cleared first, so only the lines read here
            // remain.
            Set([=] {
                TGanttDateLine* d = c->DateLines()->Add();
                d->SetCaption(caption);
                d->SetColor(colour);
                d->SetDate(date);
                d->SetDateLineType(type);
                d->SetFont(font);
                d->SetPenStyle(pen);
                d->SetShowDateAsCaption(showDate);
                d->SetTextHorzAlignment(horz);
                d->SetTextOrientation(orientation);
                d->SetTextVertPosition(vert);
                d->SetVisible(visible);
                d->SetWidth(width);
            });
        } catch (const EProjectFileError& e) {
            Warn(QStringLiteral("Date line %1 was skipped: %2").arg(position).arg(e.Message()));
        }
    }
}

void TReader::ReadTimeScales(pugi::xml_node chart)
{
    // A second set of attributes over the chart element, so the fallback font below is looked up
    // on it without moving the main cursor.
    TAttrs chartAttrs(chart);
    int position = 0;
    for (pugi::xml_node node : chart.children("TimeScales")) {
        ++position;
        TAttrs a(node);
        // Each time scale gets its own handler, so a bad value is reported and the scale kept with
        // its default.
        KeepOnBadValue(a, [position] { return QStringLiteral("Time scale %1").arg(position); });
        try {
            TGanttTimeScale defaults;
            TColor colour = defaults.Color();
            a.Colour("GanttChart_TimeScales_Color", colour);
            QString format = defaults.DisplayFormat();
            a.Str("GanttChart_TimeScales_DisplayFormat", format);
            bool horz = defaults.DrawHorzLine(), vert = defaults.DrawVertLine(), autoSize = defaults.FontAutoSize();
            a.Bool("GanttChart_TimeScales_DrawHorzLine", horz);
            a.Bool("GanttChart_TimeScales_DrawVertLine", vert);
            a.Bool("GanttChart_TimeScales_FontAutoSize", autoSize);
            int height = defaults.Height();
            a.Int("GanttChart_TimeScales_Height", height);
            bool hot = defaults.HotTracked(), hint = defaults.ShowHint(), visible = defaults.Visible();
            a.Bool("GanttChart_TimeScales_HotTracked", hot);
            a.Bool("GanttChart_TimeScales_ShowHint", hint);
            TGanttTimeFormat timeFormat = defaults.TimeFormat();
            a.Enum("GanttChart_TimeScales_TimeFormat", timeFormat);
            TGanttChartTimeMode mode = defaults.TimeMode();
            a.Enum("GanttChart_TimeScales_TimeMode", mode);
            a.Bool("GanttChart_TimeScales_Visible", visible);
            // A height outside 0 to 1000 pixels is replaced by the default, with a warning,
            // instead of skipping the scale.
            if (height < 0 || height > 1000) {
                Warn(QStringLiteral("Time scale %1 was kept with its default height: %2 pixels is out of range.")
                         .arg(position)
                         .arg(height));
                height = defaults.Height();
            }
            // The band's own font when the element has one, else the one of the chart node.
            TFont font = defaults.Font();
            // Only a font name or size on the band's own element counts as the band having a font;
            // otherwise the chart element's one is read.
            if (a.Has("GanttChart_TimeScales_Font_Name") || a.Has("GanttChart_TimeScales_Font_Size"))
                ReadFont(a, "GanttChart_TimeScales_Font_", font, TFontRead::Guarded);
            else
                ReadFont(chartAttrs, "GanttChart_TimeScales_Font_", font, TFontRead::Guarded);
            TGanttChart* c = C;
            // Queued: the time scales are cleared at the commit before this adds the scale.
            Set([=] {
                TGanttTimeScale* t = c->TimeScales()->Add();
                t->SetColor(colour);
                t->SetDisplayFormat(format);
                t->SetDrawHorzLine(horz);
                t->SetDrawVertLine(vert);
                t->SetFontAutoSize(autoSize);
                t->SetHeight(height);
                t->SetHotTracked(hot);
                t->SetShowHint(hint);
                t->SetTimeFormat(timeFormat);
                t->SetTimeMode(mode);
                t->SetVisible(visible);
                t->SetFont(font);
            });
        } catch (const EProjectFileError& e) {
            Warn(QStringLiteral("Time scale %1 was skipped: %2").arg(position).arg(e.Message()));
        }
    }
}

void TReader::ReadCalendar(pugi::xml_node root)
{
    TGanttCalendar* calendar = C->BaseCalendar();
    // Queued first, so at the commit the calendar is emptied before the entries below are added.
    Set([calendar] { calendar->Clear(); });
    int exceptions = 0;
    int position = 0;
    for (pugi::xml_node node : root.children("Calendar_DateCategory")) {
        ++position;
        TAttrs a(node);
        KeepOnBadValue(a, [position] { return QStringLiteral("Calendar entry %1").arg(position); });
        try {
            const QString caption = a.Text("ACaption");
            // Saturday and Sunday (ISO days 6 and 7), the weekend the working-days dialog
            // and the default project mean by these captions.
            int weekDay = 0;
            if (caption == QLatin1String("WeekEnds6"))
                weekDay = 6;
            else if (caption == QLatin1String("WeekEnds7"))
                weekDay = 7;
            else if (caption != QLatin1String("WorkDate") && caption != QLatin1String("NotWorkDate"))
                continue;
            // Counted once the entry is known to be sound: only the entries the calendar takes
            // fill it, and the warning of one past its limit names what is left out.
            const auto keep = [&](const QString& AWhat) {
                // Once MaxExceptions entries are kept, each further entry is skipped with a
                // warning naming what it held.
                if (exceptions == TBaseGanttCalendar::MaxExceptions)
                    Damaged(QStringLiteral("the calendar holds at most %1 exceptions, so %2 is left out")
                                .arg(TBaseGanttCalendar::MaxExceptions)
                                .arg(AWhat));
                ++exceptions;
            };
            const QString name = a.Text("Name");
            if (weekDay) {
                bool working = false;
                // False unless the attribute converts; a bad text is reported and the day counted
                // as not working.
                a.Try([&] { working = ReadBool(a.Text("AWorking"), "AWorking"); });
                // Counted before the setter is queued, so an entry past the limit queues nothing.
                keep(weekDay == 6 ? QStringLiteral("the Saturday rule") : QStringLiteral("the Sunday rule"));
                Set([=] {
                    // An entry without a name goes to a category without one.
                    TDateCategory* category = name.isEmpty() ? calendar->Add() : calendar->Add(name);
                    category->AddWeekException()->DeclareDayOfTheWeek(caption, weekDay, weekDay, working);
                });
                continue;
            }
            // Both dates are required: a missing or bad one skips the entry with a warning.
            const double from = ReadFloat(a.Text("AStart"), "AStart");
            const double to = ReadFloat(a.Text("AEnd"), "AEnd");
            if (from < MinDate || from > MaxDate || to < MinDate || to > MaxDate)
                Damaged(QStringLiteral("its dates are out of range"));
            // A "WorkDate" is always working; only a "NotWorkDate" reads the flag, which defaults
            // to false.
            bool working = caption == QLatin1String("WorkDate");
            if (!working)
                a.Try([&] { working = ReadBool(a.Text("AWorking"), "AWorking"); });
            // The date as the working-days dialog lists it.
            keep(QStringLiteral("the %1 date %2")
                     .arg(working ? QStringLiteral("working") : QStringLiteral("non-working"))
                     .arg(QLocale().toString(ToQDate(from), QLocale::ShortFormat)));
            Set([=] {
                TDateCategory* category = name.isEmpty() ? calendar->Add() : calendar->Add(name);
                category->AddYearException()->DeclareDate(caption, from, to, working);
            });
        } catch (const EProjectFileError& e) {
            Warn(QStringLiteral("Calendar entry %1 was skipped: %2").arg(position).arg(e.Message()));
        }
    }
}

TPerson TReader::ReadPersonFields(TAttrs& a, const char* const names[7])
{
    TPerson p;
    // Under the caller's handler, a bad or missing id or rate is reported and stays zero; without
    // one it throws.
    a.Try([&] { p.Id = RequiredInt(a.Raw(names[0]), names[0]); });
    p.Name = a.Text(names[1]);
    p.Job = a.Text(names[2]);
    p.Phone = a.Text(names[3]);
    p.Email = a.Text(names[4]);
    a.Try([&] { p.Rate = RequiredFloat(a.Raw(names[5]), names[5]); });
    p.Description = a.Text(names[6]);
    return p;
}

void TReader::ReadPeople(pugi::xml_node chart)
{
    static const char* const names[7] = {
        "GanttChart_HumanResource_Human_Id",           "GanttChart_HumanResource_Human_Name",
        "GanttChart_HumanResource_Human_Job",          "GanttChart_HumanResource_Human_Phone",
        "GanttChart_HumanResource_Human_Email",        "GanttChart_HumanResource_Human_StandardRate",
        "GanttChart_HumanResource_Human_Description"};
    // Set before the loop, so it is true once the people were read, even when there were none.
    FPeopleRead = true;
    int position = 0;
    for (pugi::xml_node node : chart.children("HumanResource")) {
        ++position;
        TAttrs a(node);
        // Each person gets a handler, so a bad id or rate keeps the person.
        KeepOnBadValue(a, [position] { return QStringLiteral("Person %1").arg(position); });
        TPerson person = ReadPersonFields(a, names);
        int taskPosition = 0;
        for (pugi::xml_node taskNode : node.children("HumanResource_AssignmentTasks")) {
            ++taskPosition;
            TAttrs ta(taskNode);
            try {
                TPersonTask task;
                // Outside the handler: an assignment without a valid GUID naming a bar that was
                // read is skipped.
                task.Guid = RequiredGuid(ta.Raw("HumanResource_AssignmentTasks_GUID"), "HumanResource_AssignmentTasks_GUID");
                if (!FBarGuids.count(task.Guid))
                    Damaged(QStringLiteral("it names a bar that does not exist"));
                // Set only after the GUID passed, so a bad value of the other fields keeps the
                // assignment.
                KeepOnBadValue(ta, [position, taskPosition] {
                    return QStringLiteral("Assignment %1 of person %2").arg(taskPosition).arg(position);
                });
                task.TaskName = ta.Text("HumanResource_AssignmentTasks_TaskName");
                ta.Try([&] {
                    task.Units = RequiredFloat(ta.Raw("HumanResource_AssignmentTasks_Units"), "HumanResource_AssignmentTasks_Units");
                });
                ta.Try([&] {
                    // Dates are read in the local date format, and a bad one keeps zero.
                    task.Start = FDateFormat.Read(ta.Text("HumanResource_AssignmentTasks_StartDate"),
                                                  "HumanResource_AssignmentTasks_StartDate");
                });
                ta.Try([&] {
                    task.End = FDateFormat.Read(ta.Text("HumanResource_AssignmentTasks_EndDate"),
                                                "HumanResource_AssignmentTasks_EndDate");
                });
                task.Description = ta.Text("HumanResource_AssignmentTasks_Description");
                ta.Try([&] {
                    task.Completed = RequiredBool(ta.Raw("HumanResource_AssignmentTasks_IsCompleted"),
                                                  "HumanResource_AssignmentTasks_IsCompleted");
                });
                person.Tasks.push_back(std::move(task));
            } catch (const EProjectFileError& e) {
                Warn(QStringLiteral("Assignment %1 of person %2 was skipped: %3").arg(taskPosition).arg(position).arg(e.Message()));
            }
        }
        FPeople.push_back(std::move(person));
    }
}

// --- Putting it in place --------------------------------------------------------------------------

void TReader::Commit()
{
    TGanttChart* c = C;
    TGanttDataController* controller = c->DataController();
    // The chart's update and its undo recording are held for the whole commit and released by
    // these guards when it ends.
    TChartUpdateGuard update(c);
    TUndoBlockGuard undoBlock(c->UndoRedoStack());
    // Events are released at the end only when they were not silenced before, so a caller's own
    // silencing is kept; the destructor runs on any exit.
    const bool silenced = controller->EventsSilenced();
    controller->SilenceEvents();
    struct TRelease {
        TGanttDataController* Controller;
        bool Silenced;
        ~TRelease()
        {
            if (!Silenced)
                Controller->ReleaseEvents();
        }
    } release{controller, silenced};

    // Emptied before the model is replaced, so no selected range names a row of the old project.
    c->Selection()->SetSelectedRanges({});
    // The controller takes the rows, the columns and the links; the reader holds none of them
    // afterwards.
    controller->ReplaceModel(std::move(FTop), std::move(FCols), &FLinks);
    // Cleared before the setters run, so the queued date lines and time scales are the only ones.
    c->DateLines()->Clear();
    c->TimeScales()->Clear();
    // Run in the order they were queued during the read.
    for (const auto& set : FSetters)
        set();
    // The shared list is replaced only when an image-combo column was read and the project file
    // has such a list.
    if (FImageList && FImages) {
        FImages->Clear();
        FImages->SetSize(FImageWidth, FImageHeight);
        // An item with kept picture data goes in with that data; an item without a picture goes in
        // as an empty image, holding its place.
        for (const auto& [image, kept] : *FImageList)
            if (kept.Kept())
                FImages->AddKept(kept);
            else
                FImages->Add(image);
    }

    THumanResource* people = c->HumanResource();
    // The people list is rebuilt from scratch, in file order.
    people->Clear();
    // The bars each person has an assignment for, kept beside the lists for the look-ups below.
    std::unordered_map<const THuman*, std::unordered_set<TGUID>> assignedBars;
    for (const TPerson& p : FPeople) {
        THuman* h = people->Add();
        h->SetId(p.Id);
        h->SetName(p.Name);
        h->SetJob(p.Job);
        h->SetPhone(p.Phone);
        h->SetEmail(p.Email);
        h->SetStandardRate(p.Rate);
        h->SetDescription(p.Description);
        for (const TPersonTask& t : p.Tasks) {
            // When no task comes back, the assignment is not taken and its dates are not set.
            TAssignmentTask* task = h->AddAssignmentTask(t.Guid, t.TaskName, t.Units);
            if (!task)
                continue;
            assignedBars[h].insert(t.Guid);
            task->SetStartDate(t.Start);
            task->SetEndDate(t.End);
            task->SetDescription(t.Description);
            task->SetIsCompleted(t.Completed);
        }
    }
    // People assigned to task bars. One that names an entry of the people list (by its
    // index, or else by id and name) is that entry; where its other fields differ from the
    // entry's, the bar keeps its own copy of them. One that names no entry stays a person of
    // the bar alone. The list gets no entry the file did not have.
    std::unordered_map<TGUID, std::vector<TStoredPerson>> stored;
    for (const TBarPerson& assigned : FBarPeople) {
        const TPerson& d = assigned.Data;
        auto names = [&d](const THuman* h) { return h->Id() == d.Id && h->Name() == d.Name; };
        THuman* h = nullptr;
        // The named index is tried first, and used only when its entry has the same id and name;
        // otherwise the first entry with both equal is taken.
        if (assigned.Index >= 0 && assigned.Index < people->Count() && names(people->GetItem(assigned.Index)))
            h = people->GetItem(assigned.Index);
        for (int i = 0; !h && i < people->Count(); ++i)
            if (names(people->GetItem(i)))
                h = people->GetItem(i);
        if (h) {
            // A person assigned to a bar but lacking an assignment for it gets one, with the bar's
            // task name and one unit.
            if (assignedBars[h].insert(assigned.Bar).second) {
                const auto* bar = dynamic_cast<const TGanttTaskBar*>(c->FindBarByGUID(assigned.Bar));
                h->AddAssignmentTask(assigned.Bar, bar ? bar->GetTaskNameText() : QString(), 1.0);
            }
            // When every field equals the list entry's, the bar needs no copy of its own.
            if (h->Job() == d.Job && h->Phone() == d.Phone && h->Email() == d.Email &&
                h->StandardRate() == d.Rate && h->Description() == d.Description)
                continue;
        }
        std::vector<TStoredPerson>& own = stored[assigned.Bar];
        // The list entry's ID, or -1 for a person that names no entry.
        const int item = h ? h->ID() : -1;
        // A person who names no entry is never merged this way: each one is kept.
        if (h && std::any_of(own.begin(), own.end(), [item](const TStoredPerson& p) { return p.ListItem == item; }))
            continue;  // one copy per list entry and bar
        own.push_back({item, d.Id, d.Name, d.Job, d.Phone, d.Email, d.Description, d.Rate});
    }
    // Each task bar gets the people stored for it in one call.
    for (auto& [guid, own] : stored)
        if (auto* bar = dynamic_cast<TGanttTaskBar*>(c->FindBarByGUID(guid)))
            bar->SetStoredPeople(std::move(own));
    // Only after the model is in place, since the network nodes are made for the chart's rows.
    CreateNetworkNodes();
    // The view starts at the top-left row and column.
    c->SetTopRowIndex(0);
    c->SetLeftColumnIndex(0);
    c->RefreshAutoValues();
}

// A file keeps no network nodes: rows get them again, at their default places, as the
// chart's automatic creation says for rows with planned bars.
void TReader::CreateNetworkNodes()
{
    TGanttDataController* dc = C->DataController();
    const TGanttBarTypeSet planned{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar, TGanttBarType::btMileStoneBar};
    const qint64 rows = static_cast<qint64>(C->AbsoluteRows().size());
    qint64 done = 0;
    for (TGanttRow* row : C->AbsoluteRows()) {
        // The old project is gone by now: the open goes on to its end.
        Progress(TGanttProjectFile::ReadPercentRead, 100, ++done, rows, false);
        const bool group = row->IsGroupRow();
        // A start date after zero means the row holds a task, progress or milestone bar.
        const bool hasPlanned = row->GetStartDate(planned) > 0;
        // A PERT node is made for a group that has a summary bar, or for a plain row with a
        // planned bar, unless the row has one already.
        if (C->PertChartView()->AutoCreatePertBars() && !row->PertBar() &&
            ((group && row->GetSummaryBar()) || (!group && hasPlanned)))
            dc->AddPertbar(row, nullptr);
        if (group || !hasPlanned)
            continue;
        if (C->DcaChartView()->AutoCreateDcaBars() && !row->DcaBar())
            dc->AddDcabar(row, nullptr);
        // The AOA bar follows the row's first planned bar.
        if (C->AutoCreateAOABars() && !row->AOABar())
            for (int i = 0; i < row->BarCount(); ++i) {
                TGanttBaseBar* bar = row->GetBar(i);
                if (planned.Contains(bar->BarType())) {
                    dc->AddAOAbar(bar, bar->StartDate(), bar->GetEndDate(), row, nullptr);
                    break;
                }
            }
    }
}

// The offset of the first byte that breaks UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or -1.
qsizetype FirstInvalidUtf8(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // For example: after E0 the second byte must be A0 to BF, which refuses overlong
        // three-byte forms; after ED it must be at most 9F, which refuses surrogates; after F4 it
        // must be at most 8F, which refuses anything above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            // C0, C1, F5 to FF and a stray continuation byte all start no valid sequence.
            return i;
        }
        // A sequence cut off by the end of the buffer fails at its first byte.
        if (i + length > n)
            return i;
        if (p[i + 1] < low || p[i + 1] > high)
            return i;
        // The second byte's range was checked above; the rest need only be continuation bytes.
        for (int k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return -1;
}

// Where a byte of the document stands, for a reader of the message: its line, and the
// attribute and element it belongs to.
QString PlaceInDocument(const QByteArray& ADocument, qsizetype AOffset)
{
    const QByteArrayView before(ADocument.constData(), AOffset);
    // Lines are counted by line feeds before the offset, starting at 1.
    QString place = QStringLiteral("line %1").arg(before.count('\n') + 1);
    const qsizetype tag = before.lastIndexOf('<');
    // When the last '>' comes after the last '<', the byte is in text between tags, so only the
    // line is given.
    if (tag < 0 || before.lastIndexOf('>') > tag)
        return place;
    qsizetype nameEnd = tag + 1;
    // The element name runs from after '<' up to the first white space.
    while (nameEnd < AOffset && !std::isspace(static_cast<unsigned char>(ADocument[nameEnd])))
        ++nameEnd;
    const QByteArray element = ADocument.mid(tag + 1, nameEnd - tag - 1);
    // A last =" after the element name means the byte is in an attribute value; the attribute's
    // name is the word before it. For example, a bad byte in CellText="ab… of a Cell gives "line
    // N, in the attribute "CellText" of the element "Cell"".
    const qsizetype equals = before.lastIndexOf("=\"");
    if (equals > nameEnd) {
        qsizetype start = equals;
        while (start > nameEnd && !std::isspace(static_cast<unsigned char>(ADocument[start - 1])))
            --start;
        place += QStringLiteral(", in the attribute \"%1\"").arg(QString::fromLatin1(ADocument.mid(start, equals - start)));
    }
    return place + QStringLiteral(" of the element \"%1\"").arg(QString::fromLatin1(element.left(60)));
}

// Whether the parser reads the document as UTF-8: not when it is in UTF-16 or UTF-32 or
// declared as Latin-1 (the parser converts those).
bool ReadAsUtf8(const QByteArray& ADocument)
{
    const QByteArrayView head = QByteArrayView(ADocument).first(std::min<qsizetype>(ADocument.size(), 200));
    // A zero byte in the first four means UTF-16 or UTF-32; the two byte-order marks mean UTF-16.
    if (head.first(std::min<qsizetype>(head.size(), 4)).contains('\0') || head.startsWith("\xFE\xFF") ||
        head.startsWith("\xFF\xFE"))
        return false;
    const qsizetype declarationEnd = head.indexOf("?>");
    if (declarationEnd > 0) {
        // Looked for only in the first 200 bytes, and without case.
        const QByteArray declaration = head.first(declarationEnd).toByteArray().toLower();
        if (declaration.contains("latin1") || declaration.contains("iso-8859-1"))
            return false;
    }
    return true;
}

// A document read as UTF-8 must be UTF-8 throughout: damaged bytes would become replacement
// characters and be written back so on the next save.
void CheckUtf8(const QByteArray& ADocument)
{
    // The fast check decides; the byte-wise scan runs only to say where the fault lies.
    if (!ReadAsUtf8(ADocument) || QByteArrayView(ADocument).isValidUtf8())
        return;
    const qsizetype bad =
        FirstInvalidUtf8(reinterpret_cast<const unsigned char*>(ADocument.constData()), ADocument.size());
    throw EProjectFileError(
        QStringLiteral("The project document holds bytes that are no UTF-8 text (%1). The file is not opened, so that "
                       "no text of it is changed.")
            .arg(bad < 0 ? QStringLiteral("somewhere") : PlaceInDocument(ADocument, bad)));
}

// The first code point after "&#" at AFrom, as the parser reads it (decimal, or hexadecimal
// after a small "x", up to ";"); AEnd is the ";". False when the parser leaves the text as it
// stands.
bool CharacterReference(const char* d, qsizetype n, qsizetype AFrom, char32_t& ACode, qsizetype& AEnd)
{
    qsizetype j = AFrom;
    // Only a small "x" marks hexadecimal.
    const bool hex = j < n && d[j] == 'x';
    if (hex)
        ++j;
    uint32_t code = 0;  // wraps as the parser's does
    const qsizetype first = j;
    for (; j < n; ++j) {
        const char c = d[j];
        // Setting the 0x20 bit turns an ASCII capital letter into its small one, so "A" to "F"
        // count as digits too.
        const char lower = static_cast<char>(c | ' ');
        if (c >= '0' && c <= '9')
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(c - '0');
        else if (hex && lower >= 'a' && lower <= 'f')
            code = code * 16 + static_cast<uint32_t>(lower - 'a' + 10);
        else
            break;
    }
    // No digits, the end of the buffer, or anything but ";" after the digits: the parser leaves
    // such text as it stands.
    if (j == first || j == n || d[j] != ';')
        return false;
    ACode = code;
    AEnd = j;
    return true;
}

// A character that no project text can hold (see storabletext.h), raw or written as a
// character reference, becomes U+FFFD, and the warnings say where it stood. Left to the
// parser, a reference such as "&#0;" would cut its text short without a word.
void ReplaceUnstorable(QByteArray& ADocument, QStringList& AWarnings)
{
    const char* d = ADocument.constData();
    const qsizetype n = ADocument.size();
    QByteArray out;  // made at the first character replaced
    qsizetype copied = 0;
    // Copies the bytes since the last replacement, then the three UTF-8 bytes of U+FFFD, and moves
    // past the replaced bytes.
    auto replace = [&](qsizetype at, qsizetype length, char32_t code) {
        if (out.isNull())
            out.reserve(n + 64);
        out.append(d + copied, at - copied);
        out.append("\xEF\xBF\xBD");
        copied = at + length;
        // Capped here directly, without the count line that Warn adds.
        if (AWarnings.size() < MaxWarnings)
            AWarnings << QStringLiteral("The text at %1 held the character U+%2, which a project cannot hold: it reads "
                                        "as U+FFFD.")
                             .arg(PlaceInDocument(ADocument, at),
                                  QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'));
    };
    // The bytes that may start one: controls, the lead byte of U+FFFE and U+FFFF, "&".
    static constexpr auto starts = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c)
            t[c] = !IsStorableChar(static_cast<char32_t>(c));
        t[0xEF] = t['&'] = true;
        return t;
    }();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(d[i]);
        if (!starts[c])
            continue;
        if (c < 0x20) {
            replace(i, 1, c);
        } else if (c == 0xEF) {
            // EF BF BE and EF BF BF encode U+FFFE and U+FFFF; any other sequence starting with EF
            // is left alone.
            if (i + 2 < n && d[i + 1] == '\xBF' && (d[i + 2] == '\xBE' || d[i + 2] == '\xBF')) {
                replace(i, 3, d[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF);
                i += 2;
            }
        } else if (c == '&' && i + 1 < n && d[i + 1] == '#') {
            char32_t code = 0;
            qsizetype end = 0;
            // A reference to a storable character stays for the parser. For example, "&#0;" is
            // replaced whole: four bytes from "&" to ";".
            if (CharacterReference(d, n, i + 2, code, end) && !IsStorableChar(code)) {
                replace(i, end + 1 - i, code);
                i = end;
            }
        }
    }
    // Nothing replaced: the document is left as it was, without a copy.
    if (out.isNull())
        return;
    out.append(d + copied, n - copied);
    ADocument = std::move(out);
}

// Elements a project nests: the root, a row, its cell, the cell's value. Far deeper files are
// no project; they are named so instead of by the chart element they lack.
constexpr int MaxElementDepth = 64;

bool NestedTooDeep(pugi::xml_node ARoot)
{
    // Depth first without recursion: a hostile file nests a hundred thousand levels.
    int depth = 0;
    // Each step into a first child counts one level, and each climb back to a parent takes one
    // away. For example, 65 nested elements below the root give true.
    for (pugi::xml_node n = ARoot; n;) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth > MaxElementDepth)
                return true;
            continue;
        }
        // Climbs until a node with a next sibling is found, stopping at the root.
        while (n && n != ARoot && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (!n || n == ARoot)
            break;
        n = n.next_sibling();
    }
    return false;
}

// The names of the entities the document type declares; empty without a declaration.
QStringList DeclaredEntities(const pugi::xml_document& ADoc)
{
    QStringList names;
    for (pugi::xml_node n = ADoc.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_doctype)
            continue;
        // The doctype's text; every ENTITY declaration in it is matched, parameter entities ("%")
        // included.
        const QString text = QString::fromUtf8(n.value());
        // Made here, not shared: two parses may run at once, one of them a cancelled one.
        const QRegularExpression declaration(QStringLiteral("<!ENTITY\\s+(?:%\\s+)?([^\\s\"'>]+)"));
        for (auto m = declaration.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            // A name declared twice is listed once.
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

// The entities are never expanded (expanding them lets a few bytes grow without bound or
// reach outside the file); the user is told where a file relies on them.
QString EntitiesNotExpanded(const QStringList& ANames)
{
    constexpr int Named = 5;
    // At most five names, and an ellipsis when there are more.
    QString list = QStringList(ANames.mid(0, Named)).join(QStringLiteral(", "));
    if (ANames.size() > Named)
        list += QStringLiteral(", …");
    // Uses first(), so ANames must not be empty; both callers check that.
    return ResStr(TResId::rsFileEntitiesNotExpanded).arg(list, ANames.first());
}

}  // namespace

QStringList TGanttProjectFile::Warnings(TOpenWarningKind AKind) const
{
    QStringList found;
    // A line without a kind counts as none of them.
    for (qsizetype i = 0; i < FWarnings.size(); ++i)
        if (static_cast<size_t>(i) < FWarningKinds.size() && FWarningKinds[static_cast<size_t>(i)] == AKind)
            found << FWarnings[i];
    return found;
}

void TGanttProjectFile::ReadDocument(const QByteArray& ADocument)
{
    // A copy, because the buffer is parsed in place and emptied by the read.
    QByteArray copy(ADocument.constData(), ADocument.size());
    ReadDocumentBuffer(copy);
}

namespace {

// The text of a document turned into its element tree, with what the checks on the way found.
// Made on a thread of its own while the open's progress goes on: it holds all it uses and
// words nothing in interface texts.
struct TParsedDocument {
    // Parsed in place, so it must stay alive as long as the tree.
    QByteArray Text;  // the tree's strings point into it
    pugi::xml_document Doc;
    pugi::xml_parse_result Parsed;
    QStringList Warnings;  // characters replaced
    QStringList Entities;
    bool TooDeep = false;
    std::exception_ptr Failure;

    void Parse()
    {
        try {
            // Any exception, the UTF-8 check's included, is stored in Failure for the caller to
            // rethrow on its own thread.
            CheckUtf8(Text);
            // Characters are replaced only in a document parsed as UTF-8.
            if (ReadAsUtf8(Text))
                ReplaceUnstorable(Text, Warnings);
            // The document type is kept only to tell the user about the entities it declares.
            Parsed = Doc.load_buffer_inplace(Text.data(), static_cast<size_t>(Text.size()),
                                             XmlParseOptions() | pugi::parse_doctype, pugi::encoding_auto);
            const pugi::xml_node root = Doc.document_element();
            if (!Parsed || !root)
                return;
            Entities = DeclaredEntities(Doc);
            // The depth is measured only when there is no chart element, since it serves only to
            // explain that case.
            if (!root.child("GanttChart"))
                TooDeep = NestedTooDeep(root);
        } catch (...) {
            Failure = std::current_exception();
        }
    }
};

}  // namespace

void TGanttProjectFile::ReadDocumentBuffer(QByteArray& ADocument)
{
    // Cleared first, so after a read that fails both lists are empty.
    FWarnings.clear();
    FWarningKinds.clear();
    // Shared with the background work: when a cancel ends the wait, the parse goes on and frees
    // the text and the tree on its own.
    auto parsing = std::make_shared<TParsedDocument>();
    parsing->Text = std::move(ADocument);
    if (!OnProgress) {
        parsing->Parse();
    } else {
        // The check and the parse of a large document take seconds in one piece: they run away
        // from the window, which keeps its events and hears a cancel meanwhile. A cancelled
        // parse ends by itself and frees the text and the tree there.
        const int percent = (ReadPercentUnpacked + ReadPercentParsed) / 2;
        if (!OnProgress(percent, true))
            throw EProjectFileCancelled();
        // A false result from RunWhile is taken as a cancel.
        if (!TBackgroundWork::RunWhile([parsing] { parsing->Parse(); },
                                       [this, percent] { return OnProgress(percent, true); }))
            throw EProjectFileCancelled();
    }
    if (parsing->Failure)
        std::rethrow_exception(parsing->Failure);
    QStringList warnings = std::move(parsing->Warnings);
    // A character replaced is a value changed.
    std::vector<TOpenWarningKind> kinds(static_cast<size_t>(warnings.size()), TOpenWarningKind::Changed);
    pugi::xml_document& doc = parsing->Doc;
    const pugi::xml_parse_result& parsed = parsing->Parsed;
    if (!parsed)
        throw EProjectFileError(QStringLiteral("The project document is no valid XML (%1 at byte %2).")
                                    .arg(QString::fromLatin1(parsed.description()))
                                    .arg(parsed.offset));
    const pugi::xml_node root = doc.document_element();
    if (!root)
        throw EProjectFileError(QStringLiteral("The project document is empty."));
    const QStringList& entities = parsing->Entities;
    // Without a chart element, the depth and the declared entities explain the file better; when
    // neither applies, Read reports the missing element.
    if (!root.child("GanttChart")) {
        // No project: say what the file is instead.
        if (parsing->TooDeep)
            throw EProjectFileError(
                ResStr(TResId::rsFileNotProject).arg(ResStr(TResId::rsFileTooDeep).arg(MaxElementDepth)));
        if (!entities.isEmpty())
            throw EProjectFileError(EntitiesNotExpanded(entities) + QLatin1Char('\n') + NoChartElement());
    }

    std::array<TKeptPrintSettings, 3> print;
    {
        // Holds the chart's updates while it is read and committed.
        TChartBlockUpdateGuard block(FChart);
        if (OnProgress && !OnProgress(ReadPercentParsed, true))
            throw EProjectFileCancelled();
        // The reader shares ownership of the parsed document, so picture texts stay valid while it
        // runs.
        TReader reader(FChart, FSharedImages, warnings, OnProgress, parsing);
        try {
            reader.Read(root, print);
        } catch (const std::bad_alloc&) {
            throw EProjectFileError(QStringLiteral("The project is too large to be opened."));
        }
        // The last moment a cancel is heard: from here on the project is put in place.
        if (OnProgress && !OnProgress(ReadPercentRead, false))
            throw EProjectFileCancelled();
        // Everything is read into the new model: the parsed document and its text go before
        // the model takes their place, so that the text is held once, not twice.
        doc.reset();
        parsing->Text = QByteArray();
        // The old project is freed in OnBeforeReplace; while it runs, each free step reports
        // progress without a cancel.
        if (OnBeforeReplace) {
            // The old project is freed in slices, the window's events let in between them.
            struct TFreeSteps {
                TGanttDataController* Controller;
                std::function<void()> Outer;
                TFreeSteps(TGanttDataController* AController, std::function<void()> AStep)
                    : Controller(AController), Outer(std::exchange(AController->OnFreeStep, std::move(AStep)))
                {
                }
                // The controller's previous free-step handler is put back even when
                // OnBeforeReplace throws.
                ~TFreeSteps() { Controller->OnFreeStep = std::move(Outer); }
            } steps(FChart->DataController(), OnProgress ? std::function<void()>([this] {
                OnProgress(ReadPercentRead, false);
            }) : std::function<void()>());
            OnBeforeReplace();
        }
        // Commit cannot be cancelled: the listener's answers are ignored from here on.
        reader.Commit();
        // The reader's kinds follow those of the replaced characters, as its warnings follow
        // theirs in the same list.
        kinds.insert(kinds.end(), reader.WarningKinds().begin(), reader.WarningKinds().end());
    }
    // The page settings change only after a commit, so a failed read keeps those of the last open.
    FPrintSettings = std::move(print);
    if (!entities.isEmpty()) {
        // The note about unexpanded entities comes before every other warning.
        warnings.prepend(EntitiesNotExpanded(entities));
        kinds.insert(kinds.begin(), TOpenWarningKind::LeftOut);
    }
    FWarnings = warnings;
    FWarningKinds = std::move(kinds);
    // The replaced project leaves nothing to undo, and the chart counts as unchanged.
    FChart->UndoRedoStack()->Clear();
    FChart->SetModified(false);
}
