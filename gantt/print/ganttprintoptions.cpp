/*
 * Implements copying for the print-settings pieces and for the overlay-picture list, plus the
 * mapping from box number to header or footer section. Each Assign copies values from a source and
 * returns early on a null source; some of them also return early on the object itself. Owners and
 * collections are never copied. The picture list owns its entries through unique pointers, and
 * each entry points back at the list so it can find its own index.
 */
#include "ganttprintoptions.h"

#include <algorithm>

void TFooterHeaderSectionSettings::Assign(const TFooterHeaderSectionSettings* ASection)
{
    // Self-assignment returns early; fonts and pictures are copied through their own Assign rather
    // than by plain assignment.
    if (!ASection || ASection == this)
        return;
    IsImage = ASection->IsImage;
    HorzAlignment = ASection->HorzAlignment;
    VertAlignment = ASection->VertAlignment;
    Font.Assign(ASection->Font);
    Color = ASection->Color;
    ImageMode = ASection->ImageMode;
    Text = ASection->Text;
    Picture.Assign(ASection->Picture);
}

void THeaderFooterSettings::Assign(const THeaderFooterSettings* AHeaderFooterSettings)
{
    if (!AHeaderFooterSettings)
        return;
    // Each of the three sections copies itself, so the sections keep their own owners.
    LeftSection.Assign(&AHeaderFooterSettings->LeftSection);
    CenterSection.Assign(&AHeaderFooterSettings->CenterSection);
    RightSection.Assign(&AHeaderFooterSettings->RightSection);
}

void TTitleSettings::Assign(const TTitleSettings* ATitleSettings)
{
    if (!ATitleSettings)
        return;
    HorzAlignment = ATitleSettings->HorzAlignment;
    VertAlignment = ATitleSettings->VertAlignment;
    Font.Assign(ATitleSettings->Font);
    Color = ATitleSettings->Color;
    Text = ATitleSettings->Text;
    TitleOnEachPage = ATitleSettings->TitleOnEachPage;
}

void TBackgroundSettings::Assign(const TBackgroundSettings* ABackgroundSettings)
{
    if (!ABackgroundSettings)
        return;
    Color = ABackgroundSettings->Color;
    UseColor = ABackgroundSettings->UseColor;
    Picture.Assign(ABackgroundSettings->Picture);
    UsePicture = ABackgroundSettings->UsePicture;
}

int TOverlayImageEntity::Index() const
{
    // An entry with no collection reports -1; otherwise its position comes from a pointer search
    // in the list.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TOverlayImageEntity::DisplayName() const
{
    // Without a caption the name uses the index, so the first item of a list is "Item 0" and an
    // item outside any list is "Item -1".
    return Caption.isEmpty() ? QStringLiteral("Item %1").arg(Index()) : Caption;
}

void TOverlayImageEntity::Assign(const TOverlayImageEntity* Source)
{
    if (!Source || Source == this)
        return;
    WidthMM = Source->WidthMM;
    HeightMM = Source->HeightMM;
    Picture.Assign(Source->Picture);
    Stretched = Source->Stretched;
    DistanceX_MM = Source->DistanceX_MM;
    DistanceY_MM = Source->DistanceY_MM;
    AlignTo = Source->AlignTo;
    Caption = Source->Caption;
    AutoAlignTo = Source->AutoAlignTo;
    AutoScaleOptions = Source->AutoScaleOptions;
    Drawing = Source->Drawing;
}

TOverlayImageEntity* TOverlayImages::Add()
{
    FItems.push_back(std::make_unique<TOverlayImageEntity>(this));
    return FItems.back().get();
}

TOverlayImageEntity* TOverlayImages::Insert(int Index)
{
    // The index is clamped: -5 inserts at the front, and an index past the end appends.
    const int at = std::clamp(Index, 0, Count());
    auto it = FItems.insert(FItems.begin() + at, std::make_unique<TOverlayImageEntity>(this));
    return it->get();
}

void TOverlayImages::Delete(int Index)
{
    if (FItems.empty())
        return;
    // An out-of-range index removes the nearest end item: on three items, index 7 deletes item 2.
    FItems.erase(FItems.begin() + std::clamp(Index, 0, Count() - 1));
}

int TOverlayImages::IndexOf(const TOverlayImageEntity* AItem) const
{
    // This is a linear search by pointer identity, not by content, so an equal copy from another
    // list is not found.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AItem)
            return static_cast<int>(i);
    return -1;
}

void TOverlayImages::Assign(const TOverlayImages* Source)
{
    if (!Source || Source == this)
        return;
    // Clearing first makes the source's items replace, not extend, the list; each new copy has
    // this list as its collection.
    Clear();
    for (int i = 0; i < Source->Count(); ++i)
        Add()->Assign(Source->Items(i));
}

TPrintPreviewOptions::TPrintPreviewOptions(TGanttPrintPreview* AOwner)
    : GanttRangeStart(Today()),
      GanttRangeEnd(Today() + 10),
      Header(AOwner),
      Footer(AOwner),
      OverlayImages(AOwner),
      FOwner(AOwner)
{
}

TFooterHeaderSectionSettings* TPrintPreviewOptions::Section(int ABox)
{
    switch (ABox) {
    case 1: return &Header.LeftSection;
    case 2: return &Header.CenterSection;
    case 3: return &Header.RightSection;
    case 4: return &Footer.LeftSection;
    case 5: return &Footer.CenterSection;
    case 6: return &Footer.RightSection;
    default: return nullptr;
    }
}
