/*
 * Turns page print settings into a flat list of named text attributes and back, either as
 * attributes of an XML element or as a kept copy in memory. Attributes builds every value as text
 * in one fixed order, and TNodeReader parses each value back with a range and a fallback, so a
 * missing or bad value gives a default rather than an error. TKeptPrintSettings holds that list
 * with its pictures set apart; their attributes carry "#index" references, which its Read resolves
 * through the picture lookup and its Write expands into picture text at the same positions.
 * Project files keep one element per chart kind, and a kind whose element is absent is reset.
 */
#include "ganttprintsettingsfile.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <variant>

#include "ganttprintoptions.h"
#include "picturetext.h"
#include "storabletext.h"

namespace {

// Plausible ranges of the sizes a file holds; a value outside takes the absent value.
constexpr int MaxMillimetres = 10000;
// Zoom-Zoom is stored in percent, so this bounds Zoom at 1000. PreviewZoom is stored as a factor
// and is checked against this value divided by 100.
constexpr double MaxZoomPercent = 100000;

// Used as the face of a font read without one and of reset title and sections.
const QString FontFace = QStringLiteral("Segoe UI");

// Built as texts, handed out in UTF-8; a picture's text is built in UTF-8 at once (its
// hexadecimal digits need no check), since it can take hundreds of megabytes.
using TTextAttributes = std::vector<std::pair<QString, std::variant<QString, QByteArray>>>;

QString BoolText(bool AValue)
{
    // Written as -1 for true. PrintTextToBool reads any nonzero number as true, so both -1 and 1
    // come back true.
    return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

QString IntText(int AValue)
{
    return QString::number(AValue);
}

using TTextValue = std::variant<QString, QByteArray>;

// Cases are tried in order: a kept text, then "None" when there are no bytes, else the hexadecimal
// text of the bytes. TNodeReader::Picture maps "None" and empty text back to a cleared picture.
TTextValue PictureText(const TPicture& APicture)
{
    // A text that was no picture text goes back as it was read (and is checked as any text).
    if (!APicture.KeptText().isEmpty())
        return QString::fromUtf8(APicture.KeptText());
    // The bytes as read, also those of a picture that does not decode.
    if (APicture.Bytes().isEmpty())
        return QByteArrayLiteral("None");
    return PictureHexText(APicture.Bytes());
}

// A value as the element holds it, in UTF-8.
QByteArray Utf8Text(TTextValue&& AValue)
{
    // A QByteArray is moved out unchanged. Only a QString passes through StorableText before it is
    // encoded, which keeps large picture hex text out of that step.
    return std::holds_alternative<QByteArray>(AValue) ? std::move(std::get<QByteArray>(AValue))
                                                      : StorableText(std::get<QString>(AValue)).toUtf8();
}

// Pictures held apart from the attributes they belong to, each with its attribute's index.
using THeldPictures = std::vector<std::pair<size_t, TPicture>>;

// A picture attribute: its text, or with AHeld a reference to the picture held there ("#" and
// its index), when the picture has a text to be written.
void AddPicture(TTextAttributes& A, const QString& AName, const TPicture& APicture, THeldPictures* AHeld)
{
    // Without AHeld, as in a plain file write, or for a picture that is not Kept, the full picture
    // text goes inline.
    if (!AHeld || !APicture.Kept()) {
        A.emplace_back(AName, PictureText(APicture));
        return;
    }
    // The recorded index is the position this attribute is about to take in A, so Write can match
    // it while walking the attributes. For example, the first held picture at attribute 40 is
    // stored as (40, picture) and its value is "#0".
    AHeld->emplace_back(A.size(), APicture);
    A.emplace_back(AName, QByteArray("#") + QByteArray::number(static_cast<qulonglong>(AHeld->size() - 1)));
}

// --- Writing -----------------------------------------------------------------------------

void AddFont(TTextAttributes& A, const QString& APrefix, const TFont& AFont)
{
    // Seven attributes per prefix. The suffix is appended directly, so "PageTitle-title_font"
    // gives "PageTitle-title_fontface". TNodeReader::Font reads the same names.
    A.emplace_back(APrefix + QStringLiteral("face"), AFont.Name);
    A.emplace_back(APrefix + QStringLiteral("bold"), BoolText(AFont.Style.Contains(TFontStyle::fsBold)));
    A.emplace_back(APrefix + QStringLiteral("italic"), BoolText(AFont.Style.Contains(TFontStyle::fsItalic)));
    A.emplace_back(APrefix + QStringLiteral("underline"), BoolText(AFont.Style.Contains(TFontStyle::fsUnderline)));
    A.emplace_back(APrefix + QStringLiteral("strikeOut"), BoolText(AFont.Style.Contains(TFontStyle::fsStrikeOut)));
    A.emplace_back(APrefix + QStringLiteral("size"), IntText(AFont.Size()));
    A.emplace_back(APrefix + QStringLiteral("color"), ColorToString(AFont.Color));
}

QString BoxPrefix(int ABox)
{
    // BoxPrefix(3) gives "HeaderandFooter-box3_". The callers number the sections 1 to 6.
    return QStringLiteral("HeaderandFooter-box%1_").arg(ABox);
}

// --- Reading -----------------------------------------------------------------------------

// The attribute's text; empty when it is missing.
QString Attr(const pugi::xml_node& ANode, const QString& AName)
{
    const pugi::xml_attribute a = ANode.attribute(AName.toUtf8().constData());
    // pugixml returns an empty handle for a missing attribute, and that handle tests false.
    return a ? QString::fromUtf8(a.value()) : QString();
}

bool ToInt(const QString& AText, int& AValue)
{
    bool ok = false;
    // Trimmed so that " 12 " parses. A decimal such as "12.5" fails, and the caller then takes its
    // absent value.
    const int v = AText.trimmed().toInt(&ok);
    if (ok)
        AValue = v;
    return ok;
}

// Each getter returns its absent value when the text is missing, does not parse or is out of
// range. A read therefore never stops halfway, and every field it covers gets a value.
class TNodeReader {
public:
    // ALookup, when given, outlives the reader.
    explicit TNodeReader(const pugi::xml_node& ANode, const TPrintPictureLookup* ALookup = nullptr)
        : FNode(ANode), FLookup(ALookup)
    {
    }

    QString Text(const QString& AName) const { return Attr(FNode, AName); }

    QString String(const QString& AName, const QString& AAbsent) const
    {
        const QString t = Text(AName);
        // An empty attribute counts as absent, so the result is empty only when AAbsent is.
        return t.isEmpty() ? AAbsent : t;
    }

    int Int(const QString& AName, int AAbsent, int AMin = INT_MIN, int AMax = INT_MAX) const
    {
        int v = AAbsent;
        // A failed parse may have left v untouched, but the absent value is returned either way.
        // For example, "PageMargins-Left" = "20000" is above MaxMillimetres and reads as 10.
        if (!ToInt(Text(AName), v) || v < AMin || v > AMax)
            return AAbsent;
        return v;
    }

    bool Bool(const QString& AName, bool AAbsent) const
    {
        bool v = AAbsent;
        return PrintTextToBool(Text(AName), v) ? v : AAbsent;
    }

    TColor Color(const QString& AName, TColor AAbsent) const
    {
        TColor c = AAbsent;
        return TryStringToColor(Text(AName).trimmed(), c) ? c : AAbsent;
    }

    double Float(const QString& AName, double AAbsent) const
    {
        double v = AAbsent;
        return PrintTextToFloat(Text(AName), v) ? v : AAbsent;
    }

    template <typename E>
    E Enum(const QString& AName, E AAbsent) const
    {
        // Only 0 to EnumCount<E>() - 1 is accepted. Anything outside that range, such as "-1",
        // gives AAbsent.
        return static_cast<E>(Int(AName, static_cast<int>(AAbsent), 0, EnumCount<E>() - 1));
    }

    void Picture(const QString& AName, TPicture& APicture) const
    {
        // Decoded from the attribute's own bytes: the text of a large picture is not copied.
        const pugi::xml_attribute a = FNode.attribute(AName.toUtf8().constData());
        // The view points into the pugixml document's buffer and is valid only while that document
        // lives. The hex decode works on it without building a QString.
        const std::string_view t = a ? std::string_view(a.value()) : std::string_view();
        if (t.empty() || t == "None") {
            APicture.Clear();
            return;
        }
        // The lookup is tried first. TKeptPrintSettings uses it to resolve "#n" references, and
        // when it declines the text falls through to the hex decode.
        if (FLookup && *FLookup && (*FLookup)(t, APicture))
            return;
        // A text of odd length or with a character that is not hexadecimal is no picture's:
        // kept as it stands, for a save to write back.
        QByteArray bytes;
        if (!PictureBytesFromHex(t, bytes)) {
            // This copies the bytes, because the view points into a document that does not outlive
            // the read.
            APicture.KeepText(QByteArray(t.data(), static_cast<qsizetype>(t.size())));
            return;
        }
        // The bytes are kept whatever the decoder makes of them, so that a save writes them
        // back; the picture is decoded when a page draws it, at the size it is drawn.
        APicture.TakeBytes(bytes);
    }

    void Font(const QString& APrefix, TFont& AFont) const
    {
        AFont.Name = String(APrefix + QStringLiteral("face"), FontFace);
        // Styles are cleared first, so only the styles whose attributes read true end up set. A
        // style already on AFont is not carried over.
        AFont.Style = TFontStyles();
        const std::pair<const char*, TFontStyle> styles[] = {{"bold", TFontStyle::fsBold},
                                                             {"italic", TFontStyle::fsItalic},
                                                             {"underline", TFontStyle::fsUnderline},
                                                             {"strikeOut", TFontStyle::fsStrikeOut}};
        for (const auto& [suffix, style] : styles)
            if (Bool(APrefix + QLatin1String(suffix), false))
                AFont.Style.Include(style);
        // The size is taken from 1 to 1000, with 8 when absent; ResetSectionValues also uses 8.
        AFont.SetSize(Int(APrefix + QStringLiteral("size"), 8, 1, 1000));
        AFont.Color = Color(APrefix + QStringLiteral("color"), clBlack);
    }

private:
    pugi::xml_node FNode;
    const TPrintPictureLookup* FLookup;
};

// The names of the picture attributes of an element, in the order a read takes them: the
// background, the six header and footer sections, then the overlays.
QString BackgroundPictureName()
{
    // Writing (AddPicture), reading (Picture) and ForEachPrintPictureText all build their names
    // from these routines, which keeps the three on the same attributes.
    return QStringLiteral("PageSetup-Backgroundfile");
}

QString SectionPictureName(int ABox)
{
    return BoxPrefix(ABox) + QStringLiteral("imageFile");
}

QString OverlayPictureName(int AIndex)
{
    return QStringLiteral("Overlayimagesidfilename") + QString::number(AIndex);
}

// The overlays a read takes: the count the element gives, at most MaxOverlayImagesRead.
int OverlaysRead(const TNodeReader& r)
{
    // A missing, unparseable or negative count gives 0, and a count above MaxOverlayImagesRead is
    // cut to it. For example, "-3" gives 0.
    return std::clamp(r.Int(QStringLiteral("Overlayimagescount"), 0, INT_MIN, INT_MAX), 0, MaxOverlayImagesRead);
}

void ResetSectionValues(TFooterHeaderSectionSettings& ASection)
{
    // These values match the absent values the section read takes, so a reset section and a
    // section read from an empty element agree. The font's style is not touched here.
    ASection.Font.Name = FontFace;
    ASection.Font.SetSize(8);
    ASection.Font.Color = clBlack;
    ASection.Text.clear();
    ASection.Color = clWhite;
    ASection.HorzAlignment = TAlignment::taLeftJustify;
    ASection.VertAlignment = TVerticalAlignment::taAlignTop;
    ASection.IsImage = false;
    ASection.Picture.Clear();
    ASection.ImageMode = TFooterHeaderImageDisplayMode::idmStretch;
}

} // namespace

QString PrintFloatToText(double AValue)
{
    // Uses 'g' with 15 significant digits. For example, 0.5 gives "0,5" and 125 gives "125".
    QString t = QString::number(AValue, 'g', 15);
    // Stored with a comma as the separator; PrintTextToFloat accepts either separator back.
    t.replace(u'.', u',');
    return t;
}

// Empty text and non-finite results fail and leave AValue unchanged. For example, " 1,25 " becomes
// "1.25" and then 1.25.
bool PrintTextToFloat(const QString& AText, double& AValue)
{
    QString t = AText.trimmed();
    if (t.isEmpty())
        return false;
    // Files hold either separator, depending on the process that wrote them.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    AValue = v;
    return true;
}

bool PrintTextToBool(const QString& AText, bool& AValue)
{
    const QString t = AText.trimmed();
    bool ok = false;
    // A number is tried first: "-1" and "1" give true, and "0" gives false. After that come the
    // words true and false in any case. Any other text fails and leaves AValue unchanged.
    const double n = t.toDouble(&ok);
    if (ok) {
        AValue = n != 0;
        return true;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        AValue = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        AValue = false;
        return true;
    }
    return false;
}

namespace {

// Builds the attributes in one fixed order. Write depends on the held picture indices rising with
// that order, and TNodeReader looks values up by name.
TXmlAttributes Attributes(const TPrintPreviewOptions& S, THeldPictures* AHeld)
{
    TTextAttributes A;
    A.emplace_back(QStringLiteral("PrinterName"), S.PrinterName);
    A.emplace_back(QStringLiteral("Paperformat"), S.Paperformat);
    A.emplace_back(QStringLiteral("GanttColumnZoom"), IntText(S.GanttColumnZoom));
    A.emplace_back(QStringLiteral("PrinterOrientation"), IntText(static_cast<int>(S.Printer_Orientation)));
    A.emplace_back(QStringLiteral("PreviewZoomMode"), IntText(static_cast<int>(S.PreviewZoomMode)));
    // PreviewZoom is stored as a factor, while Zoom-Zoom below is stored in percent: a Zoom of
    // 1.25 is written as "125".
    A.emplace_back(QStringLiteral("PreviewZoom"), PrintFloatToText(S.PreviewZoom));
    // A constant written on every save; nothing in this file reads it.
    A.emplace_back(QStringLiteral("Version"), QStringLiteral("313"));
    A.emplace_back(QStringLiteral("PageMargins-Left"), IntText(S.MarginLeftMM));
    A.emplace_back(QStringLiteral("PageMargins-Bottom"), IntText(S.MarginBottomMM));
    A.emplace_back(QStringLiteral("PageMargins-Right"), IntText(S.MarginRightMM));
    A.emplace_back(QStringLiteral("PageMargins-Top"), IntText(S.MarginTopMM));
    A.emplace_back(QStringLiteral("PageMargins-Header"), IntText(S.MarginHeaderMM));
    A.emplace_back(QStringLiteral("PageMargins-Footer"), IntText(S.MarginFooterMM));
    A.emplace_back(QStringLiteral("PageMargins-Title"), IntText(S.MarginTitleMM));
    A.emplace_back(QStringLiteral("Zoom-Zoom"), PrintFloatToText(S.Zoom * 100));
    A.emplace_back(QStringLiteral("Zoom-FitToPage"), BoolText(S.FitToPage));
    A.emplace_back(QStringLiteral("Zoom-SetScaleToPagesWidth"), BoolText(S.ScaleToPagesWidth));
    A.emplace_back(QStringLiteral("Zoom-SetScaleToPagesHeight"), BoolText(S.ScaleToPagesHeight));
    A.emplace_back(QStringLiteral("Zoom-ScaleToPagesWidthCount"), IntText(S.ScaleToPageWidthCount));
    A.emplace_back(QStringLiteral("Zoom-ScaleToPagesHeightCount"), IntText(S.ScaleToPageHeightCount));
    A.emplace_back(QStringLiteral("PageSetup-BorderColor"), BoolText(S.BorderVisible));
    // Stored as a plain integer and read back through TNodeReader::Color.
    A.emplace_back(QStringLiteral("PageSetup-BorderColorValue"), IntText(S.BorderColor));
    A.emplace_back(QStringLiteral("PageSetup-BorderSize"), IntText(S.BorderWidth));
    // The title attributes are left out when IgnoreTitleSettings is set. A later read then takes
    // the absent values for the title font, colours and alignments, and leaves Title.Text as it
    // was.
    if (!S.IgnoreTitleSettings) {
        AddFont(A, QStringLiteral("PageTitle-title_font"), S.Title.Font);
        A.emplace_back(QStringLiteral("PageTitle-title_contents"), S.Title.Text);
        A.emplace_back(QStringLiteral("PageTitle-title_bkcolor"), IntText(S.Title.Color));
        A.emplace_back(QStringLiteral("PageTitle-title_halign"), IntText(static_cast<int>(S.Title.HorzAlignment)));
        A.emplace_back(QStringLiteral("PageTitle-title_valign"), IntText(static_cast<int>(S.Title.VertAlignment)));
        A.emplace_back(QStringLiteral("PageTitle-Oneachpage"), BoolText(S.Title.TitleOnEachPage));
    }
    A.emplace_back(QStringLiteral("PageSetup-Backgoundisimage"), BoolText(S.Background.UsePicture));
    A.emplace_back(QStringLiteral("PageSetup-Backgoundiscolor"), BoolText(S.Background.UseColor));
    AddPicture(A, BackgroundPictureName(), S.Background.Picture, AHeld);
    A.emplace_back(QStringLiteral("PageSetup-Backgroundcolor"), ColorToString(S.Background.Color));
    A.emplace_back(QStringLiteral("Ganttoptions-Pagebreak"), BoolText(S.PageBreak));
    A.emplace_back(QStringLiteral("Ganttoptions-Columnbreak"), BoolText(S.ColumnBreak));
    A.emplace_back(QStringLiteral("Ganttoptions-PrintTimeScaleUnder"), BoolText(S.ShowTimeScaleAtBottom));
    A.emplace_back(QStringLiteral("Ganttoptions-Headerbreak"), BoolText(S.HeaderOnEachPage));
    QString columns;
    for (const QString& line : S.ColumnsOnEachPage())
        columns += line + QStringLiteral("\r\n");
    A.emplace_back(QStringLiteral("Ganttoptions-Columns"), columns);

    // Section is called on a non-const reference here. sec is a pointer to const, so nothing is
    // written through it.
    auto& settings = const_cast<TPrintPreviewOptions&>(S);
    for (int box = 1; box <= 6; ++box) {
        const TFooterHeaderSectionSettings* sec = settings.Section(box);
        const QString p = BoxPrefix(box);
        AddFont(A, p + QStringLiteral("font"), sec->Font);
        A.emplace_back(p + QStringLiteral("contents"), sec->Text);
        A.emplace_back(p + QStringLiteral("bkcolor"), ColorToString(sec->Color));
        A.emplace_back(p + QStringLiteral("halign"), IntText(static_cast<int>(sec->HorzAlignment)));
        A.emplace_back(p + QStringLiteral("valign"), IntText(static_cast<int>(sec->VertAlignment)));
        A.emplace_back(p + QStringLiteral("isImage"), BoolText(sec->IsImage));
        AddPicture(A, SectionPictureName(box), sec->Picture, AHeld);
        A.emplace_back(p + QStringLiteral("imageStyle"), IntText(static_cast<int>(sec->ImageMode)));
    }
    A.emplace_back(QStringLiteral("Ganttoptions-PrintFixed"), BoolText(S.PrintFixedLabel));
    A.emplace_back(QStringLiteral("Ganttoptions-PrintConnections"), BoolText(S.PrintConnections));
    // The full count is written, while a read takes at most MaxOverlayImagesRead overlays.
    A.emplace_back(QStringLiteral("Overlayimagescount"), IntText(S.OverlayImages.Count()));
    for (int i = 0; i < S.OverlayImages.Count(); ++i) {
        const TOverlayImageEntity* img = S.OverlayImages.Items(i);
        const QString n = QString::number(i);
        A.emplace_back(QStringLiteral("Overlayimagespic") + n, img->Caption);
        AddPicture(A, OverlayPictureName(i), img->Picture, AHeld);
        A.emplace_back(QStringLiteral("OverlayimagesdistX") + n, IntText(img->DistanceX_MM));
        A.emplace_back(QStringLiteral("OverlayimagesdistY") + n, IntText(img->DistanceY_MM));
        A.emplace_back(QStringLiteral("Overlayimageswidth") + n, IntText(img->WidthMM));
        A.emplace_back(QStringLiteral("OverlayimagesHeight") + n, IntText(img->HeightMM));
        A.emplace_back(QStringLiteral("OverlayimagesalignTO") + n, IntText(static_cast<int>(img->AlignTo)));
        A.emplace_back(QStringLiteral("Overlayimagesstretched") + n, BoolText(img->Stretched));
        A.emplace_back(QStringLiteral("OverlayimagesautoalignTO") + n, BoolText(img->AutoAlignTo));
        A.emplace_back(QStringLiteral("Overlayimagesautoscale") + n, BoolText(img->AutoScaleOptions.AutoScale));
        A.emplace_back(QStringLiteral("OverlayimagesOPageSize") + n, IntText(img->AutoScaleOptions.OriginalPage_WidthMM));
        A.emplace_back(QStringLiteral("OverlayimagesOPageHeight") + n,
                       IntText(img->AutoScaleOptions.OriginalPage_HeightMM));
    }
    // Each value is converted to UTF-8 once, after all the attributes are built.
    TXmlAttributes result;
    result.reserve(A.size());
    for (auto& [name, value] : A)
        result.emplace_back(name.toUtf8(), Utf8Text(std::move(value)));
    return result;
}

} // namespace

TXmlAttributes PrintSettingsAttributes(const TPrintPreviewOptions& ASettings)
{
    // With no held pictures, every picture's text is written inline, as a file needs.
    return Attributes(ASettings, nullptr);
}

// Pictures that have text are held in FPictures, and their attributes carry "#n". Their text is
// built only when Write runs.
TKeptPrintSettings::TKeptPrintSettings(const TPrintPreviewOptions& ASettings)
{
    THeldPictures held;
    FAttributes = Attributes(ASettings, &held);
    FPictures = std::move(held);
}

TKeptPrintSettings TKeptPrintSettings::NewProject()
{
    TPrintPreviewOptions settings;
    // The reset comes first, so the kept attributes are the values a new project starts with.
    ResetPrintSettings(settings);
    return TKeptPrintSettings(settings);
}

void TKeptPrintSettings::Read(TPrintPreviewOptions& ASettings) const
{
    // Every picture with a text is held; its attribute names it.
    ReadPrintSettings(FAttributes, ASettings, [this](std::string_view AText, TPicture& APicture) {
        size_t index = 0;
        // "#1" with two held pictures gives FPictures[1]. "#", "#1x" or "#7" with two held
        // pictures return false, and TNodeReader::Picture then tries the hex decode.
        if (AText.size() < 2 || AText[0] != '#' ||
            std::from_chars(AText.data() + 1, AText.data() + AText.size(), index).ptr != AText.data() + AText.size() ||
            index >= FPictures.size())
            return false;
        APicture = FPictures[index].second;
        return true;
    });
}

void TKeptPrintSettings::Write(const std::function<void(const QByteArray&, const QByteArray&)>& AWrite) const
{
    size_t picture = 0;
    // FPictures were added in rising attribute index, so one cursor is enough. With pictures held
    // at attributes 40 and 75, picture 0 is written at i = 40 and picture 1 at i = 75.
    for (size_t i = 0; i < FAttributes.size(); ++i) {
        const auto& [name, value] = FAttributes[i];
        if (picture < FPictures.size() && FPictures[picture].first == i)
            AWrite(name, Utf8Text(PictureText(FPictures[picture++].second)));
        else
            AWrite(name, value);
    }
}

void ReadPrintSettings(const TXmlAttributes& AAttributes, TPrintPreviewOptions& ASettings,
                       const TPrintPictureLookup& ALookup)
{
    // A temporary element lets the node reader serve both paths. The document lives until the read
    // ends, which the string views in Picture require.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("PrintPreviewOptions");
    for (const auto& [name, value] : AAttributes)
        node.append_attribute(name.constData()).set_value(value.constData());
    ReadPrintSettings(node, ASettings, ALookup);
}

void ForEachPrintPictureText(const pugi::xml_node& ANode, const std::function<void(const char*)>& AVisit)
{
    const TNodeReader r(ANode);
    // pugixml gives "" as the value of a missing attribute, so AVisit receives an empty string
    // rather than null.
    const auto visit = [&](const QString& AName) { AVisit(ANode.attribute(AName.toUtf8().constData()).value()); };
    visit(BackgroundPictureName());
    for (int box = 1; box <= 6; ++box)
        visit(SectionPictureName(box));
    // OverlaysRead is the same cap that ReadPrintSettings uses, so the visits match the overlays a
    // read creates.
    for (int i = 0, n = OverlaysRead(r); i < n; ++i)
        visit(OverlayPictureName(i));
}

void ReadPrintSettings(const pugi::xml_node& ANode, TPrintPreviewOptions& S, const TPrintPictureLookup& ALookup)
{
    // The reader stores ALookup's address, and the reference outlives r.
    const TNodeReader r(ANode, &ALookup);
    S.PrinterName = r.String(QStringLiteral("PrinterName"), DefaultPrinterName);
    S.Paperformat = r.String(QStringLiteral("Paperformat"), QStringLiteral("A4"));
    S.GanttColumnZoom = r.Int(QStringLiteral("GanttColumnZoom"), 67, 1, 10000);
    S.Printer_Orientation = r.Enum(QStringLiteral("PrinterOrientation"), TPrinterOrientation::poLandscape);
    // Margins are read from 0 to MaxMillimetres, with 10 mm for an absent or out-of-range value.
    S.MarginLeftMM = r.Int(QStringLiteral("PageMargins-Left"), 10, 0, MaxMillimetres);
    S.MarginBottomMM = r.Int(QStringLiteral("PageMargins-Bottom"), 10, 0, MaxMillimetres);
    S.MarginRightMM = r.Int(QStringLiteral("PageMargins-Right"), 10, 0, MaxMillimetres);
    S.MarginTopMM = r.Int(QStringLiteral("PageMargins-Top"), 10, 0, MaxMillimetres);
    S.MarginHeaderMM = r.Int(QStringLiteral("PageMargins-Header"), 10, 0, MaxMillimetres);
    S.MarginFooterMM = r.Int(QStringLiteral("PageMargins-Footer"), 10, 0, MaxMillimetres);
    S.MarginTitleMM = r.Int(QStringLiteral("PageMargins-Title"), 10, 0, MaxMillimetres);
    const double zoom = r.Float(QStringLiteral("Zoom-Zoom"), 100);
    // "125" gives 1.25, while "0", "-5" or "200000" give 1.0.
    S.Zoom = zoom > 0 && zoom <= MaxZoomPercent ? zoom / 100 : 1.0;
    S.FitToPage = r.Bool(QStringLiteral("Zoom-FitToPage"), true);
    S.ScaleToPagesWidth = r.Bool(QStringLiteral("Zoom-SetScaleToPagesWidth"), false);
    S.ScaleToPagesHeight = r.Bool(QStringLiteral("Zoom-SetScaleToPagesHeight"), false);
    S.ScaleToPageWidthCount = r.Int(QStringLiteral("Zoom-ScaleToPagesWidthCount"), 1, 1, 500);
    S.ScaleToPageHeightCount = r.Int(QStringLiteral("Zoom-ScaleToPagesHeightCount"), 1, 1, 500);
    S.BorderVisible = r.Bool(QStringLiteral("PageSetup-BorderColor"), true);
    S.BorderColor = r.Color(QStringLiteral("PageSetup-BorderColorValue"), 13948116);
    S.BorderWidth = r.Int(QStringLiteral("PageSetup-BorderSize"), 1, 0, 1000);
    // The title is read whatever IgnoreTitleSettings says.
    r.Font(QStringLiteral("PageTitle-title_font"), S.Title.Font);
    const QString title = r.Text(QStringLiteral("PageTitle-title_contents"));
    // A missing or empty title text keeps the title already in S.
    if (!title.isEmpty())
        S.Title.Text = title;
    S.Title.Color = r.Color(QStringLiteral("PageTitle-title_bkcolor"), clWhite);
    S.Title.HorzAlignment = r.Enum(QStringLiteral("PageTitle-title_halign"), TAlignment::taLeftJustify);
    S.Title.VertAlignment = r.Enum(QStringLiteral("PageTitle-title_valign"), TVerticalAlignment::taAlignTop);
    S.Title.TitleOnEachPage = r.Bool(QStringLiteral("PageTitle-Oneachpage"), false);
    S.Background.UsePicture = r.Bool(QStringLiteral("PageSetup-Backgoundisimage"), false);
    S.Background.UseColor = r.Bool(QStringLiteral("PageSetup-Backgoundiscolor"), false);
    S.PreviewZoomMode = r.Enum(QStringLiteral("PreviewZoomMode"), TPreviewZoomMode::pzmFitToPageWidth);
    const double previewZoom = r.Float(QStringLiteral("PreviewZoom"), 1.0);
    // PreviewZoom is a factor, kept only above 0 and up to 1000.
    S.PreviewZoom = previewZoom > 0 && previewZoom <= MaxZoomPercent / 100 ? previewZoom : 1.0;
    r.Picture(BackgroundPictureName(), S.Background.Picture);
    S.Background.Color = r.Color(QStringLiteral("PageSetup-Backgroundcolor"), clWhite);
    S.PageBreak = r.Bool(QStringLiteral("Ganttoptions-Pagebreak"), false);
    S.ColumnBreak = r.Bool(QStringLiteral("Ganttoptions-Columnbreak"), false);
    S.ShowTimeScaleAtBottom = r.Bool(QStringLiteral("Ganttoptions-PrintTimeScaleUnder"), false);
    S.HeaderOnEachPage = r.Bool(QStringLiteral("Ganttoptions-Headerbreak"), false);
    // Splitting on LF alone also accepts lines that end without CR.
    QStringList columns = r.Text(QStringLiteral("Ganttoptions-Columns")).split(QStringLiteral("\n"));
    for (QString& line : columns)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Only one trailing empty piece is removed. For example, "A\r\n\r\n" gives {"A", ""}.
    if (!columns.isEmpty() && columns.last().isEmpty())
        columns.removeLast();
    S.SetColumnsOnEachPage(columns);

    for (int box = 1; box <= 6; ++box) {
        TFooterHeaderSectionSettings* sec = S.Section(box);
        const QString p = BoxPrefix(box);
        r.Font(p + QStringLiteral("font"), sec->Font);
        // The text is empty when missing; there is no other fallback.
        sec->Text = r.Text(p + QStringLiteral("contents"));
        sec->Color = r.Color(p + QStringLiteral("bkcolor"), clWhite);
        sec->HorzAlignment = r.Enum(p + QStringLiteral("halign"), TAlignment::taLeftJustify);
        sec->VertAlignment = r.Enum(p + QStringLiteral("valign"), TVerticalAlignment::taAlignTop);
        sec->IsImage = r.Bool(p + QStringLiteral("isImage"), false);
        r.Picture(SectionPictureName(box), sec->Picture);
        sec->ImageMode = r.Enum(p + QStringLiteral("imageStyle"), TFooterHeaderImageDisplayMode::idmStretch);
    }
    S.PrintFixedLabel = r.Bool(QStringLiteral("Ganttoptions-PrintFixed"), true);
    S.PrintConnections = r.Bool(QStringLiteral("Ganttoptions-PrintConnections"), true);

    const int count = OverlaysRead(r);
    // The list is cleared before overlays are added, so overlays already in S do not stay after
    // the read.
    S.OverlayImages.Clear();
    for (int i = 0; i < count; ++i) {
        TOverlayImageEntity* img = S.OverlayImages.Add();
        const QString n = QString::number(i);
        img->Caption = r.Text(QStringLiteral("Overlayimagespic") + n);
        r.Picture(OverlayPictureName(i), img->Picture);
        // Distances may be negative, down to -MaxMillimetres; sizes start at 0.
        img->DistanceX_MM = r.Int(QStringLiteral("OverlayimagesdistX") + n, 0, -MaxMillimetres, MaxMillimetres);
        img->DistanceY_MM = r.Int(QStringLiteral("OverlayimagesdistY") + n, 0, -MaxMillimetres, MaxMillimetres);
        img->WidthMM = r.Int(QStringLiteral("Overlayimageswidth") + n, 50, 0, MaxMillimetres);
        img->HeightMM = r.Int(QStringLiteral("OverlayimagesHeight") + n, 30, 0, MaxMillimetres);
        img->AlignTo = r.Enum(QStringLiteral("OverlayimagesalignTO") + n, TOverlayAlignToMode::atTopLeft);
        img->Stretched = r.Bool(QStringLiteral("Overlayimagesstretched") + n, true);
        img->AutoAlignTo = r.Bool(QStringLiteral("OverlayimagesautoalignTO") + n, true);
        img->AutoScaleOptions.AutoScale = r.Bool(QStringLiteral("Overlayimagesautoscale") + n, false);
        img->AutoScaleOptions.OriginalPage_WidthMM =
            r.Int(QStringLiteral("OverlayimagesOPageSize") + n, 0, 0, MaxMillimetres);
        img->AutoScaleOptions.OriginalPage_HeightMM =
            r.Int(QStringLiteral("OverlayimagesOPageHeight") + n, 0, 0, MaxMillimetres);
    }
}

void ResetPrintSettings(TPrintPreviewOptions& S)
{
    S.PrinterName = DefaultPrinterName;
    S.Paperformat = QStringLiteral("A4");
    S.MarginLeftMM = 10;
    S.MarginBottomMM = 20;
    S.MarginRightMM = 10;
    S.MarginTopMM = 30;
    S.MarginHeaderMM = 10;
    S.MarginFooterMM = 10;
    S.MarginTitleMM = 20;
    S.Zoom = 1.0;
    S.FitToPage = true;
    S.ScaleToPagesWidth = false;
    S.ScaleToPagesHeight = false;
    S.ScaleToPageWidthCount = 1;
    S.ScaleToPageHeightCount = 1;
    S.BorderVisible = true;
    S.BorderColor = 13948116;
    S.BorderWidth = 1;
    // The title is left as it is when IgnoreTitleSettings is set, matching the write, which skips
    // the title then.
    if (!S.IgnoreTitleSettings) {
        S.Title.Font.Name = FontFace;
        S.Title.Font.SetSize(8);
        S.Title.Font.Color = clBlack;
        S.Title.Text.clear();
        S.Title.Color = clWhite;
        S.Title.HorzAlignment = TAlignment::taLeftJustify;
        S.Title.VertAlignment = TVerticalAlignment::taAlignTop;
        S.Title.TitleOnEachPage = false;
    }
    S.Background.UsePicture = false;
    S.Background.UseColor = false;
    S.Background.Picture.Clear();
    S.Background.Color = clWhite;
    S.PageBreak = false;
    S.ColumnBreak = false;
    S.ShowTimeScaleAtBottom = false;
    S.HeaderOnEachPage = false;
    S.SetColumnsOnEachPage({});
    for (int box = 1; box <= 6; ++box)
        ResetSectionValues(*S.Section(box));
    S.PrintFixedLabel = true;
    S.PrintConnections = true;
    S.OverlayImages.Clear();
}

void ReadProjectPrintSettings(const pugi::xml_node& ARoot, const TProjectPrintSettings& ASettings)
{
    // Three name and pointer pairs. A null pointer leaves that chart kind untouched.
    const std::pair<const QString&, TPrintPreviewOptions*> nodes[] = {
        {PrintSettingsNodeGantt, ASettings.Gantt}, {PrintSettingsNodeAOA, ASettings.AOA}, {PrintSettingsNodePERT, ASettings.PERT}};
    for (const auto& [name, settings] : nodes) {
        if (!settings)
            continue;
        const pugi::xml_node node = ARoot.child(name.toUtf8().constData());
        // When the element is missing, the settings are reset, so values from whatever S held
        // before do not stay.
        if (node)
            ReadPrintSettings(node, *settings);
        else
            ResetPrintSettings(*settings);
    }
}

void AppendProjectPrintSettings(pugi::xml_node& ARoot, const TProjectPrintSettings& ASettings)
{
    const std::pair<const QString&, TPrintPreviewOptions*> nodes[] = {
        {PrintSettingsNodeGantt, ASettings.Gantt}, {PrintSettingsNodeAOA, ASettings.AOA}, {PrintSettingsNodePERT, ASettings.PERT}};
    for (const auto& [name, settings] : nodes) {
        if (!settings)
            continue;
        // A child is always appended and never replaced. Calling this twice on one root gives
        // duplicate children, of which child() in ReadProjectPrintSettings takes the first.
        pugi::xml_node node = ARoot.append_child(name.toUtf8().constData());
        for (const auto& [attr, value] : PrintSettingsAttributes(*settings))
            node.append_attribute(attr.constData()).set_value(value.constData());
    }
}
