#pragma once

#include <QImage>
#include <vector>

#include "picture.h"

// A list of pictures of one size, referred to by index: the pictures of image-combo cells
// and of the dialogs that edit them. A picture of another size is scaled to the list's size
// when it is added.
class TImageList {
public:
    explicit TImageList(int width = 16, int height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size empties the list.
    void SetSize(int width, int height);
    // True for a list of 32-bit pictures with an alpha channel; false for plain pictures
    // whose transparent parts are fully transparent.
    bool Alpha() const { return FAlpha; }
    void SetAlpha(bool value) { FAlpha = value; }

    int Count() const { return static_cast<int>(FImages.size()); }
    // Index of the new picture.
    int Add(const QImage& image);
    // Index of a new item without an image that keeps a picture as a file held it, so that a
    // save writes it back: drawn at the list's size, decoded when it is drawn (painting draws
    // StoredImage, else Kept through the canvas), or kept without an image when it does not
    // decode.
    int AddKept(const TPicture& APicture);
    // What the item keeps in place of an image; an empty picture for any other item.
    TPicture Kept(int index) const;
    // Nothing outside the list.
    void Delete(int index);
    void Clear()
    {
        FImages.clear();
        FKept.clear();
    }
    // A null image outside the list. A kept picture is decoded now, at the list's size (for
    // editors of the list).
    QImage GetImage(int index) const;
    // The image the item was given; null for a kept picture.
    QImage StoredImage(int index) const;

private:
    int FWidth;
    int FHeight;
    bool FAlpha = false;
    std::vector<QImage> FImages;
    std::vector<TPicture> FKept;  // one per image
};
