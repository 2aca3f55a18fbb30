/*
 * Two parallel vectors, FImages and FKept, grow and shrink together, so one index names one item
 * in both. An added image fills FImages and leaves an empty picture in FKept, while a kept picture
 * leaves a null image in FImages. GetImage returns the stored image and otherwise decodes the kept
 * picture at the list's size.
 */
#include "imagelist.h"

#include <algorithm>

TImageList::TImageList(int width, int height) : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)) {}

void TImageList::SetSize(int width, int height)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    // Items already in the list were scaled to the old size, so they are dropped rather than kept
    // at a size the list no longer has.
    Clear();
}

int TImageList::Add(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image is still stored, so it takes an index. With a side of 0, nothing is scaled: a 0
    // x 0 list keeps each image at its own size.
    if (!copy.isNull() && (copy.width() != FWidth || copy.height() != FHeight) && FWidth > 0 && FHeight > 0)
        copy = copy.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.push_back(copy);
    FKept.emplace_back();
    return Count() - 1;
}

int TImageList::AddKept(const TPicture& APicture)
{
    FImages.emplace_back();
    FKept.push_back(APicture);
    return Count() - 1;
}

TPicture TImageList::Kept(int index) const
{
    if (index < 0 || index >= Count())
        return TPicture();
    return FKept[static_cast<size_t>(index)];
}

void TImageList::Delete(int index)
{
    if (index >= 0 && index < Count()) {
        FImages.erase(FImages.begin() + index);
        FKept.erase(FKept.begin() + index);
    }
}

QImage TImageList::StoredImage(int index) const
{
    if (index < 0 || index >= Count())
        return QImage();
    return FImages[static_cast<size_t>(index)];
}

QImage TImageList::GetImage(int index) const
{
    const QImage stored = StoredImage(index);
    const TPicture kept = Kept(index);
    // The stored image comes back as it is when it exists. It also comes back, null, when there is
    // nothing kept or the list has no size to decode at.
    if (!stored.isNull() || kept.Empty() || FWidth <= 0 || FHeight <= 0)
        return stored;
    QImage image = kept.ImageFor(QSize(FWidth, FHeight), true);
    if (!image.isNull() && image.size() != QSize(FWidth, FHeight))
        image = image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
