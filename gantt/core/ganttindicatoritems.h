#pragma once

// The items of an indicator column: one small picture per item and row, with its caption,
// hint, active and inactive pictures and an optional automatic behaviour. The indicator
// editor kind owns the collection.

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "ganttconsts.h"
#include "object.h"
#include "imageencode.h"
#include "picture.h"

class TCustomGanttChart;
class TIndicatorItems;

class TIndicatorItem : public TObject {
public:
    // An item of the collection; the collection adds it to its list.
    explicit TIndicatorItem(TIndicatorItems* Collection);
    TIndicatorItem(const TIndicatorItem&) = delete;
    TIndicatorItem& operator=(const TIndicatorItem&) = delete;

    // Copies caption, hint, behaviour and both pictures; nothing for nil.
    void Assign(const TIndicatorItem* Source);
    // "Item 0", or "Item 0 - 'Notiz'" with a caption.
    QString GetDisplayName() const;
    int Index() const;
    TIndicatorItems* Collection() const { return FCollection; }

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    const QString& HintDescription() const { return FHintDescription; }
    void SetHintDescription(const QString& Value) { FHintDescription = Value; }
    // Pictures are copied in, never shared with the caller.
    const QImage& Glpyh() const { return FGlyph; }
    void SetGlpyh(const QImage& Value)
    {
        FGlyph = Value.copy();
        FGlyphSource.Clear();
    }
    const QImage& GlyphInactive() const { return FGlyphInactive; }
    void SetGlyphInactive(const QImage& Value)
    {
        FGlyphInactive = Value.copy();
        FGlyphInactiveSource.Clear();
    }
    // Pictures read from a file: their bytes are written back as they were, also when they do
    // not decode, until the picture is set otherwise. They are decoded when drawn, never here
    // (the images above stay null for them).
    void SetGlpyh(const TPicture& Value)
    {
        FGlyph = QImage();
        FGlyphSource = Value;
    }
    void SetGlyphInactive(const TPicture& Value)
    {
        FGlyphInactive = QImage();
        FGlyphInactiveSource = Value;
    }
    // The size each glyph takes, either kind (0 x 0 for none).
    QSize GlyphSize() const { return ::GlyphSize(FGlyph, FGlyphSource); }
    QSize GlyphInactiveSize() const { return ::GlyphSize(FGlyphInactive, FGlyphInactiveSource); }
    // The pictures as a file gave them; empty once they are set otherwise.
    const TPicture& GlyphSource() const { return FGlyphSource; }
    const TPicture& GlyphInactiveSource() const { return FGlyphInactiveSource; }
    TGanttIndicatorAutoItem AutoBehaviour() const { return FAutoBehaviour; }
    void SetAutoBehaviour(TGanttIndicatorAutoItem Value) { FAutoBehaviour = Value; }

private:
    TIndicatorItems* FCollection;
    QString FCaption;
    QString FHintDescription;
    TGanttIndicatorAutoItem FAutoBehaviour = TGanttIndicatorAutoItem::giaNothing;
    QImage FGlyph;
    QImage FGlyphInactive;
    TPicture FGlyphSource;
    TPicture FGlyphInactiveSource;
};

class TIndicatorItems : public TObject {
public:
    explicit TIndicatorItems(TCustomGanttChart* AOwner);
    ~TIndicatorItems() override;
    TIndicatorItems(const TIndicatorItems&) = delete;
    TIndicatorItems& operator=(const TIndicatorItems&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }
    void SetOwner(TCustomGanttChart* AOwner) { FOwner = AOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }

    TIndicatorItem* Add();
    // Index is clamped to 0 .. Count.
    TIndicatorItem* Insert(int Index);
    // Index is clamped to 0 .. Count-1; throws std::out_of_range without items.
    void Delete(int Index);
    // Moves the item at AFrom to ATo (both clamped); the items between shift by one.
    void Move(int AFrom, int ATo);
    void Clear();
    // Throws std::out_of_range outside the collection.
    TIndicatorItem* GetItem(int Index) const;
    TIndicatorItem* Items(int Index) const { return GetItem(Index); }
    void SetItem(int Index, const TIndicatorItem* Value);
    int IndexOf(const TIndicatorItem* AItem) const;

    // Also open and close an update of the chart.
    void BeginUpdate();
    void EndUpdate();
    void Update(TIndicatorItem* Item);

    // Rebuilds the items as copies of the source's. The collection keeps its own owner: a
    // copy taken from an undo snapshot (which has none) must still repaint this chart.
    void Assign(const TIndicatorItems& Source);

private:
    // The collection's repaint request.
    void Changed();

    TCustomGanttChart* FOwner;
    std::vector<std::unique_ptr<TIndicatorItem>> FItems;
    int FUpdateCount = 0;
};
