/*
 * Keeps the editor's working list of cells and, for images added or rebuilt here, the source each
 * came from, so that a new cell size or colour style can render them again. LoadFrom copies a list
 * in as 32-bit cells or as plain cells masked with fuchsia. The add, rebuild and option calls all
 * go through Render and the cell helpers, while the editing calls reorder or remove entries of
 * Images. ListImage, Preview, ExportPicture and SaveTo turn cells back into 32-bit pictures with
 * their mask made transparent.
 */
#include "imagelistwork.h"

#include "imagelist.h"
#include "messages.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

QRgb Rgb(QRgb c)
{
    // Drops the alpha byte so that colours compare by RGB alone, whatever alpha a pixel or mask
    // carries.
    return c & 0xFFFFFF;
}

// A plain cell as a 32-bit picture: its transparent colour becomes fully transparent.
QImage PlainToAlpha(const QImage& cell, QRgb mask)
{
    QImage out(cell.size(), QImage::Format_ARGB32);
    for (int y = 0; y < cell.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb c = Rgb(cell.pixel(x, y));
            // A pixel of the mask colour becomes 0, fully transparent black; every other pixel is
            // made opaque.
            line[x] = c == Rgb(mask) ? 0 : (0xFF000000 | c);
        }
    }
    return out;
}

// A picture of the list as a plain cell: what is mostly transparent becomes fuchsia.
QImage AlphaToPlain(const QImage& picture)
{
    QImage out = BlankCell(picture.size(), false);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Alpha at or above 128 counts as opaque and is copied; anything fainter keeps the fuchsia
        // background of the blank cell, so alpha 127 ends up fuchsia.
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) >= 128)
                out.setPixel(x, y, line[x] | 0xFF000000);
    }
    return out;
}

bool HasPartialAlpha(const QImage& picture)
{
    // A picture without an alpha channel cannot hold partial alpha, so the scan is skipped.
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 0 && qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

void TImageListWork::LoadFrom(const TImageList& list)
{
    CellSize = QSize(list.Width(), list.Height());
    Images.clear();
    AlphaDepth = list.Alpha();
    // The list counts as 32-bit when it says so or when any picture has alpha strictly between 0
    // and 255; the loop stops at the first such picture.
    for (int i = 0; i < list.Count() && !AlphaDepth; ++i)
        AlphaDepth = HasPartialAlpha(list.GetImage(i));
    for (int i = 0; i < list.Count(); ++i) {
        const QImage picture = list.GetImage(i);
        TWorkImage image;
        // In plain style soft edges are cut at alpha 128, and the mask is fuchsia because
        // AlphaToPlain fills everything else with it.
        image.Cell = AlphaDepth ? picture.convertToFormat(QImage::Format_ARGB32) : AlphaToPlain(picture);
        image.Mask = kFuchsia;
        Images.push_back(std::move(image));
    }
}

void TImageListWork::SaveTo(TImageList& list) const
{
    list.SetSize(CellSize.width(), CellSize.height());
    list.SetAlpha(AlphaDepth);
    // Each cell goes out through ListImage, so plain cells reach the list as 32-bit pictures with
    // their mask colour transparent.
    for (int i = 0; i < Count(); ++i)
        list.Add(ListImage(i));
}

bool TImageListWork::IsAlphaList() const
{
    // A Format_ARGB32 cell also makes the list 32-bit, even while AlphaDepth is false.
    return AlphaDepth || std::any_of(Images.begin(), Images.end(),
                                     [](const TWorkImage& i) { return i.Cell.format() == QImage::Format_ARGB32; });
}

void TImageListWork::Add(QImage cell, QRgb mask, std::unique_ptr<TImageInfo> info)
{
    TWorkImage image;
    image.Cell = std::move(cell);
    image.Mask = mask;
    image.Info = std::move(info);
    Images.push_back(std::move(image));
}

int TImageListWork::AddBitmapImage(const QImage& source, const QString& fileName, bool fromSearch,
                                   TSplitAnswer& answer, bool alpha)
{
    if (source.isNull() || CellSize.isEmpty())
        return 0;
    const int w = source.width();
    const int h = source.height();
    const int cw = CellSize.width();
    const int ch = CellSize.height();
    const QRgb guessed = GuessTransparentColour(source);
    bool split = false;
    TCellFit fit = cfStretch;
    // Search results and sources under twice the cell size in both directions give one image:
    // centred when they fit, else stretched. Example: with 16 x 16 cells a 40 x 16 source has
    // width 40 >= 32, so it is offered as a strip of 2 x 1 cells.
    if (fromSearch || (w < 2 * cw && h < 2 * ch)) {
        fit = w <= cw && h <= ch ? cfCentre : cfStretch;
    } else {
        // Whole cells only: a 40 x 40 source over 16 x 16 cells gives 2 columns and 2 rows, and
        // the last 8 pixels each way are left out.
        const int columns = std::max(1, w / cw);
        const int rows = std::max(1, h / ch);
        // A YesToAll or NoToAll reply is written back into answer, so later calls of the same
        // import decide without asking.
        if (answer == TSplitAnswer::Ask) {
            const int reply = AskSplit ? AskSplit(QFileInfo(fileName).fileName(), rows * columns) : mrNo;
            if (reply == mrYesToAll)
                answer = TSplitAnswer::YesToAll;
            else if (reply == mrNoToAll)
                answer = TSplitAnswer::NoToAll;
            split = reply == mrYes || reply == mrYesToAll;
        } else {
            split = answer == TSplitAnswer::YesToAll;
        }
        if (split) {
            // Cells are appended row by row, left to right, each with its own cropped source so it
            // can be rendered again.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    auto info = std::make_unique<TImageInfo>();
                    info->Image = FitCell(source, CellSize, c, r, cfCrop);
                    info->Mask = guessed;
                    info->Option = cfCrop;
                    QRgb mask = guessed;
                    QImage cell = RenderCell(source, CellSize, c, r, cfCrop, mask, alpha);
                    info->Mask = mask;
                    Add(std::move(cell), mask, std::move(info));
                }
            return rows * columns;
        }
    }
    // A refused split falls through here with fit still cfStretch, so the whole source is
    // stretched into one cell.
    QRgb mask = guessed;
    QImage cell = RenderCell(source, CellSize, 0, 0, fit, mask, alpha);
    auto info = std::make_unique<TImageInfo>();
    // A search result keeps its fitted cell as its source; a file keeps the whole picture.
    info->Image = fromSearch ? FitCell(source, CellSize, 0, 0, fit) : source;
    info->Mask = mask;
    info->Option = fit;
    Add(std::move(cell), mask, std::move(info));
    return 1;
}

bool TImageListWork::AddIconImage(const QImage& icon, bool alpha)
{
    if (icon.isNull() || CellSize.isEmpty())
        return false;
    auto info = std::make_unique<TImageInfo>();
    info->Image = icon;
    info->Icon = true;
    TWorkImage image;
    image.Info = std::move(info);
    Render(image, alpha);
    Images.push_back(std::move(image));
    return true;
}

void TImageListWork::Render(TWorkImage& image, bool alpha)
{
    TImageInfo& info = *image.Info;
    if (info.Icon) {
        // An icon carries its own mask: its transparent parts stay transparent in either style.
        QRgb mask = kFuchsia;
        // The stretched icon is 32-bit, so in plain style its pixels under alpha 32 fall back to
        // the fuchsia mask.
        image.Cell = RenderCell(info.Image.convertToFormat(QImage::Format_ARGB32), CellSize, 0, 0, cfStretch, mask, alpha);
        image.Mask = mask;
        return;
    }
    QRgb mask = info.Mask;
    image.Cell = RenderCell(info.Image, CellSize, 0, 0, info.Option, mask, alpha);
    // A mask decided during rendering is stored back in the info, so later renders keep the same
    // colour.
    info.Mask = mask;
    image.Mask = mask;
}

void TImageListWork::RebuildImages(QSize size, bool keep, bool alpha)
{
    const bool wasAlpha = IsAlphaList();
    for (TWorkImage& image : Images) {
        // Only images without a source, those loaded from the list, get one made from their
        // current cell.
        if (image.Info)
            continue;
        auto info = std::make_unique<TImageInfo>();
        // In plain style the cell makes a 32-bit round trip that repaints its mask colour as
        // fuchsia, matching the kFuchsia mask set below.
        info->Image = wasAlpha ? image.Cell.convertToFormat(QImage::Format_ARGB32)
                               : AlphaToPlain(PlainToAlpha(image.Cell, image.Mask));
        info->Mask = kFuchsia;
        // The fit compares the new size with the old CellSize, so this loop must run before
        // CellSize changes. Example: 16 x 16 to 24 x 24 centres, to 12 x 12 or 24 x 12 stretches,
        // and the same size crops cell 0, 0 unchanged.
        if (size == CellSize)
            info->Option = cfCrop;
        else if (size.width() < CellSize.width() || size.height() < CellSize.height())
            info->Option = cfStretch;
        else
            info->Option = cfCentre;
        image.Info = std::move(info);
    }
    CellSize = size;
    AlphaDepth = alpha;
    // Render reads CellSize, so the new size must already be set.
    for (TWorkImage& image : Images) {
        Render(image, alpha);
        if (!keep)
            image.Info.reset();
    }
}

bool TImageListWork::HasBitmapSource(int index) const
{
    // False for an index out of range, for an image loaded from the list, and for an icon.
    return index >= 0 && index < Count() && Images[static_cast<size_t>(index)].Info &&
           !Images[static_cast<size_t>(index)].Info->Icon;
}

bool TImageListWork::ApplyOption(int index, TCellFit fit, QRgb mask, bool alpha)
{
    if (!HasBitmapSource(index))
        return false;
    TWorkImage& image = Images[static_cast<size_t>(index)];
    image.Info->Option = fit;
    image.Info->Mask = mask;
    Render(image, alpha);
    return true;
}

int TImageListWork::Delete(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // After sorting, duplicates and out-of-range indices are dropped, so each image is erased
    // once.
    indices.erase(std::remove_if(indices.begin(), indices.end(), [this](int i) { return i < 0 || i >= Count(); }),
                  indices.end());
    if (indices.empty())
        return -1;
    // Erasing from the highest index down keeps the lower indices still to be erased valid.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        Images.erase(Images.begin() + *it);
    // Selects what now sits at the first removed index, or the last image. Example: deleting 3 and
    // 4 of 5 leaves 3 images and returns min(3, 2) = 2; deleting all returns -1.
    return std::min(indices.front(), Count() - 1);
}

std::vector<int> TImageListWork::MoveTo(std::vector<int> indices, int target)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::remove_if(indices.begin(), indices.end(), [this](int i) { return i < 0 || i >= Count(); }),
                  indices.end());
    if (indices.empty())
        return {};
    std::vector<TWorkImage> moved;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        // Inserting at the front while walking backwards keeps the moved images in their old
        // order.
        moved.insert(moved.begin(), std::move(Images[static_cast<size_t>(*it)]));
        Images.erase(Images.begin() + *it);
        // Each removed image before target shifts it down by one. Example: moving 0 and 1 of A B C
        // D E before 3 drops target to 1, giving C A B D E and returning {1, 2}.
        if (target >= 0 && *it < target)
            --target;
    }
    const int at = target >= 0 ? std::min(target, Count()) : Count();
    std::vector<int> placed;
    for (size_t i = 0; i < moved.size(); ++i)
        placed.push_back(at + static_cast<int>(i));
    Images.insert(Images.begin() + at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    return placed;
}

std::vector<TWorkImage> TImageListWork::TakeFrom(int index)
{
    // An index past either end is clamped; Count() takes nothing.
    index = std::clamp(index, 0, Count());
    std::vector<TWorkImage> taken(std::make_move_iterator(Images.begin() + index), std::make_move_iterator(Images.end()));
    Images.erase(Images.begin() + index, Images.end());
    return taken;
}

void TImageListWork::Append(std::vector<TWorkImage> images)
{
    for (TWorkImage& image : images)
        Images.push_back(std::move(image));
}

QImage TImageListWork::ListImage(int index) const
{
    // Out of range gives a null picture, which Preview shows as the board alone.
    if (index < 0 || index >= Count())
        return {};
    const TWorkImage& image = Images[static_cast<size_t>(index)];
    return CellPicture(image.Cell, image.Mask);
}

QImage CellPicture(const QImage& cell, QRgb mask)
{
    // A 32-bit cell already is the list's picture; only plain cells need their mask made
    // transparent.
    if (cell.format() == QImage::Format_ARGB32)
        return cell;
    return PlainToAlpha(cell, mask);
}

QImage TImageListWork::Preview(int index) const
{
    QImage board(kPreviewSize, QImage::Format_ARGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, ((x / 8) + (y / 8)) % 2 == 0 ? 0xFFFFFFFF : 0xFFC0C0C0);
    const QImage picture = ListImage(index);
    if (!picture.isNull()) {
        QPainter painter(&board);
        painter.drawImage(QRect(QPoint(0, 0), kPreviewSize), picture);
    }
    return board;
}

QImage TImageListWork::ExportPicture(std::vector<int> indices) const
{
    std::sort(indices.begin(), indices.end());
    const int n = static_cast<int>(indices.size());
    if (n == 0)
        return {};
    const int rows = ExportRows(n);
    // Exact, since ExportRows returns a divisor of n. Example: 12 images give 3 rows of 4; 7 give
    // 1 row of 7.
    const int columns = n / rows;
    // The background follows the list's style: fully transparent when 32-bit, else fuchsia.
    QImage picture = BlankCell(QSize(columns * CellSize.width(), rows * CellSize.height()), IsAlphaList());
    QPainter painter(&picture);
    for (int k = 0; k < n; ++k)
        painter.drawImage(QPoint((k % columns) * CellSize.width(), (k / columns) * CellSize.height()),
                          ListImage(indices[static_cast<size_t>(k)]));
    return picture;
}

int ExportRows(int count)
{
    // Counting down from the integer square root finds the largest divisor not above it; a count
    // under 4 or a prime gives 1.
    for (int d = static_cast<int>(std::sqrt(static_cast<double>(std::max(count, 0)))); d >= 2; --d)
        if (count % d == 0)
            return d;
    return 1;
}

QStringList PushKeyword(QStringList history, const QString& keyword, int max)
{
    // Removing every copy first keeps the keyword once. Example: [a, b, c] with b and max 2 gives
    // [b, a].
    history.removeAll(keyword);
    history.prepend(keyword);
    while (history.size() > max)
        history.removeLast();
    return history;
}
