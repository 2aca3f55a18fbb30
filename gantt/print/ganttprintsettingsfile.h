#pragma once

// The page settings of the three print previews in the project file: one element per graph
// type ("PrintPreviewOptions_Gantt", "_AOA", "_PERT"), children of the root, one attribute
// per setting. The writer gives the attributes in their fixed order with their texts; the
// reader reads an element into a settings object. The reset gives the page settings of a
// new project.

#include <QByteArray>
#include <QString>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "picture.h"

class TPrintPreviewOptions;

inline const QString PrintSettingsNodeGantt = QStringLiteral("PrintPreviewOptions_Gantt");
inline const QString PrintSettingsNodeAOA = QStringLiteral("PrintPreviewOptions_AOA");
inline const QString PrintSettingsNodePERT = QStringLiteral("PrintPreviewOptions_PERT");

// Overlay pictures read from one element at most; a larger count in a file is cut to it.
inline constexpr int MaxOverlayImagesRead = 256;

// Attribute names and texts in UTF-8, in their order (the project file keeps them so).
using TXmlAttributes = std::vector<std::pair<QByteArray, QByteArray>>;

// The attributes of one element, in the order they are written.
TXmlAttributes PrintSettingsAttributes(const TPrintPreviewOptions& ASettings);

// One element's settings as a project keeps them between its open and its save: the attributes
// PrintSettingsAttributes gives, but each picture held as the picture itself instead of its
// text, so that keeping settings and reading them into a preview cost no picture text (the
// digits of a page background of many megabytes take a window's second to make or read). The
// pictures' texts are made when the element is written.
class TKeptPrintSettings {
public:
    TKeptPrintSettings() = default;
    explicit TKeptPrintSettings(const TPrintPreviewOptions& ASettings);
    // The page settings of a new project.
    static TKeptPrintSettings NewProject();
    // Reads them into page settings as ReadPrintSettings reads the element written; the
    // pictures are the ones held (copies sharing their source).
    void Read(TPrintPreviewOptions& ASettings) const;
    // The element's attributes as written, in their order.
    void Write(const std::function<void(const QByteArray& AName, const QByteArray& AText)>& AWrite) const;

private:
    TXmlAttributes FAttributes;  // a held picture's text is "#" and its index in FPictures
    std::vector<std::pair<size_t, TPicture>> FPictures;  // the attribute's index, the picture
};

// Pictures decoded before a read, found by their attribute's text: fills APicture and answers
// true for a text it knows, so that the read does not decode that text again.
using TPrintPictureLookup = std::function<bool(std::string_view AText, TPicture& APicture)>;

// Reads one element into the settings. Every value is checked: a text that does not
// convert, an ordinal outside its enumeration or a size outside its range takes the value
// the attribute has when absent, and reading goes on. Pictures that do not decode keep what
// the picture held; those ALookup knows are taken from it.
void ReadPrintSettings(const pugi::xml_node& ANode, TPrintPreviewOptions& ASettings,
                       const TPrintPictureLookup& ALookup = {});
// The same from an element's attributes.
void ReadPrintSettings(const TXmlAttributes& AAttributes, TPrintPreviewOptions& ASettings,
                       const TPrintPictureLookup& ALookup = {});
// The texts of the picture attributes a read of the element decodes, in the order it reads
// them (empty texts and "None" included): for decoding them beforehand.
void ForEachPrintPictureText(const pugi::xml_node& ANode, const std::function<void(const char* AText)>& AVisit);

// The page settings of a new project. Orientation, column zoom, preview zoom and mode, the
// time range, IgnoreTitleSettings and the font styles keep their values.
void ResetPrintSettings(TPrintPreviewOptions& ASettings);

// The three previews' settings of a project (any may be nil).
struct TProjectPrintSettings {
    TPrintPreviewOptions* Gantt = nullptr;
    TPrintPreviewOptions* AOA = nullptr;
    TPrintPreviewOptions* PERT = nullptr;
};

// Reads the three elements from the root's children; a preview whose element is missing
// gets the settings of a new project.
void ReadProjectPrintSettings(const pugi::xml_node& ARoot, const TProjectPrintSettings& ASettings);
// Appends the three elements to the root, Gantt, AOA, PERT, for a document that pugixml
// serialises (tests, tools); the project file writer writes the same attributes with its own
// byte-exact writer.
void AppendProjectPrintSettings(pugi::xml_node& ARoot, const TProjectPrintSettings& ASettings);

// The encodings the element uses.
QString PrintFloatToText(double AValue);
bool PrintTextToFloat(const QString& AText, double& AValue);
bool PrintTextToBool(const QString& AText, bool& AValue);
