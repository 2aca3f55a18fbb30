#pragma once

// The working copy that the image list editor edits: the cells of one size and style, and for
// each the source it was made from, so that a change of size or style renders it again.

#include "imageprep.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TImageList;

// What an image was made from.
struct TImageInfo {
    QImage Image;        // the source picture
    bool Icon = false;   // an icon keeps its own mask and is stretched into the cell
    QRgb Mask = kMaskUndecided;
    TCellFit Option = cfCrop;
};

// One image of the working list: a plain cell (Format_RGB888, Mask its transparent colour) or
// a 32-bit cell (Format_ARGB32). Images that came with the edited list have no info.
struct TWorkImage {
    QImage Cell;
    QRgb Mask = kFuchsia;
    std::unique_ptr<TImageInfo> Info;
};

// The answer to the split question that one import remembers.
enum class TSplitAnswer { Ask, YesToAll, NoToAll };

class TImageListWork {
public:
    QSize CellSize{16, 16};
    bool AlphaDepth = false; // the list's colour depth is 32-bit
    std::vector<TWorkImage> Images;
    // Asks whether a picture larger than the cells is split: (file name without its folder,
    // number of images) -> mrYes, mrNo, mrYesToAll or mrNoToAll. Unset answers No.
    std::function<int(const QString& fileName, int count)> AskSplit;

    int Count() const { return static_cast<int>(Images.size()); }
    // An independent copy of the list's size, style and pictures, none with an info.
    void LoadFrom(const TImageList& list);
    // Replaces the list's size, style and pictures by a copy of the working ones.
    void SaveTo(TImageList& list) const;
    bool IsAlphaList() const;

    // Appends one image, or the cells of a strip of images; returns how many were appended.
    int AddBitmapImage(const QImage& source, const QString& fileName, bool fromSearch, TSplitAnswer& answer, bool alpha);
    bool AddIconImage(const QImage& icon, bool alpha);
    // Renders every image again at the size and style; without keep no info stays.
    void RebuildImages(QSize size, bool keep, bool alpha);
    // Renders an image with a bitmap source again with the fit and transparent colour;
    // false when it has none.
    bool ApplyOption(int index, TCellFit fit, QRgb mask, bool alpha);
    // True when the image's transparent colour and fit can be set: it has a bitmap source
    // (and, for fitting, one of another size than the cells).
    bool HasBitmapSource(int index) const;

    // Removes the images; returns the index to select afterwards (-1 when none is left).
    int Delete(std::vector<int> indices);
    // Moves the images in their order before the image at target (-1: to the end); returns
    // their new indices.
    std::vector<int> MoveTo(std::vector<int> indices, int target);
    // Takes the images from index on out of the list, to be appended again later.
    std::vector<TWorkImage> TakeFrom(int index);
    void Append(std::vector<TWorkImage> images);

    // The picture as the list shows it: 32-bit, its transparent parts fully transparent.
    QImage ListImage(int index) const;
    // The 95 x 95 preview: the image stretched over a checkerboard; the board alone for -1.
    QImage Preview(int index) const;
    // The images side by side in ExportRows rows, in index order.
    QImage ExportPicture(std::vector<int> indices) const;

private:
    void Add(QImage cell, QRgb mask, std::unique_ptr<TImageInfo> info);
    void Render(TWorkImage& image, bool alpha);
};

constexpr QSize kPreviewSize{95, 95};

// A cell as a 32-bit picture: a plain cell's transparent colour becomes fully transparent.
QImage CellPicture(const QImage& cell, QRgb mask);

// Rows of an exported picture of count images: the largest divisor of count from 2 up to
// its square root, else 1.
int ExportRows(int count);
// The keyword history with the keyword on top (moved there when present), at most max long.
QStringList PushKeyword(QStringList history, const QString& keyword, int max = 10);
