#pragma once

// What lies under a point of the chart as last painted: the kind of thing found and the object
// itself, so that the mouse and key handlers dispatch on the kind.

#include <cstddef>
#include <type_traits>

#include "object.h"

class TGanttRow;
class TRowCollapser;
class TGanttCell;
class TIndicatorSelector;
class TGanttBaseBar;
class TCircleNode;
class TPertBar;
class TDcaBar;
class TAOABar;
class TBarConnection;
class TKnotConnection;
class TGanttColumn;
class TGanttIndicatorColumn;
class TColumnDropDown;
class TGanttTimeScaleTimeUnit;
class TGanttSelection;
// Parts of the control.
class TGanttSplitter;
class TGanttBarButton;

enum class THitKind {
    hkNothing,
    hkRow,             // a row's indicator part or its band in the chart area
    hkRowCollapser,    // the fold button of a row
    hkCell,
    hkIndicatorItem,   // an indicator glyph in a cell: the row's selector, filled in
    hkBar,             // a bar of the Gantt view
    hkBarEnd,          // an event circle at the start or end of a DCA or AOA activity
    hkNetworkNode,     // a PERT node, a DCA or an AOA activity
    hkLink,            // a link of the Gantt view
    hkNetworkLink,     // a link of a network view
    hkLinkButton,      // a button beside the hot bar that starts a link
    hkColumnHeader,
    hkIndicatorHeader, // the header of the row-number column
    hkColumnDropDown,  // the sort and filter button in a column header
    hkTimeScaleUnit,
    hkSplitter,
    hkRangePicker,     // the selection's corner that drags out an auto-fill
};

namespace gantthit_detail {

template <typename T>
constexpr THitKind KindOf()
{
    using std::is_base_of_v;
    if constexpr (is_base_of_v<TCircleNode, T>)
        return THitKind::hkBarEnd;
    else if constexpr (is_base_of_v<TPertBar, T> || is_base_of_v<TDcaBar, T> || is_base_of_v<TAOABar, T>)
        return THitKind::hkNetworkNode;
    else if constexpr (is_base_of_v<TGanttBaseBar, T>)
        return THitKind::hkBar;
    else if constexpr (is_base_of_v<TKnotConnection, T>)
        return THitKind::hkNetworkLink;
    else if constexpr (is_base_of_v<TBarConnection, T>)
        return THitKind::hkLink;
    else if constexpr (is_base_of_v<TGanttRow, T>)
        return THitKind::hkRow;
    else if constexpr (is_base_of_v<TRowCollapser, T>)
        return THitKind::hkRowCollapser;
    else if constexpr (is_base_of_v<TGanttCell, T>)
        return THitKind::hkCell;
    else if constexpr (is_base_of_v<TIndicatorSelector, T>)
        return THitKind::hkIndicatorItem;
    else if constexpr (is_base_of_v<TGanttBarButton, T>)
        return THitKind::hkLinkButton;
    else if constexpr (is_base_of_v<TGanttColumn, T>)
        return THitKind::hkColumnHeader;
    else if constexpr (is_base_of_v<TGanttIndicatorColumn, T>)
        return THitKind::hkIndicatorHeader;
    else if constexpr (is_base_of_v<TColumnDropDown, T>)
        return THitKind::hkColumnDropDown;
    else if constexpr (is_base_of_v<TGanttTimeScaleTimeUnit, T>)
        return THitKind::hkTimeScaleUnit;
    else if constexpr (is_base_of_v<TGanttSplitter, T>)
        return THitKind::hkSplitter;
    else {
        static_assert(is_base_of_v<TGanttSelection, T>, "the chart finds no such thing under the mouse");
        return THitKind::hkRangePicker;
    }
}

} // namespace gantthit_detail

struct TGanttHit {
    THitKind Kind = THitKind::hkNothing;
    TObject* Object = nullptr;

    TGanttHit() = default;
    TGanttHit(std::nullptr_t) {}
    // The kind follows from the static type of the object found.
    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, TObject>)
    TGanttHit(T* AObject)
        : Kind(AObject ? gantthit_detail::KindOf<std::remove_cv_t<T>>() : THitKind::hkNothing),
          Object(const_cast<std::remove_cv_t<T>*>(AObject))
    {
    }
    TGanttHit(THitKind AKind, TObject* AObject) : Kind(AObject ? AKind : THitKind::hkNothing), Object(AObject) {}

    explicit operator bool() const { return Object != nullptr; }
    // Bars of every view: Gantt bars, network nodes and event circles.
    bool IsBar() const
    {
        return Kind == THitKind::hkBar || Kind == THitKind::hkBarEnd || Kind == THitKind::hkNetworkNode;
    }
    bool IsLink() const { return Kind == THitKind::hkLink || Kind == THitKind::hkNetworkLink; }
    // The object as the class its kind names; the caller has checked the kind.
    template <typename T>
    T* As() const
    {
        return static_cast<T*>(Object);
    }
    // The bar, or nil when something else was found.
    TGanttBaseBar* Bar() const;

    friend bool operator==(const TGanttHit& A, const TGanttHit& B) { return A.Object == B.Object && A.Kind == B.Kind; }
    friend bool operator==(const TGanttHit& A, const TObject* B) { return A.Object == B; }
};
