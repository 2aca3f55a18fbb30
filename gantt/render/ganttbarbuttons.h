#pragma once

// The small buttons beside the bar under the mouse that start a new link from the bar's
// start or end. They appear when the mouse enters a bar, stay while it rests on the bar or a
// button, and close 500 ms after it leaves both.

#include <QString>
#include <memory>
#include <vector>

#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class QTimer;
class TCanvas;
class TCustomGanttChart;
class TGanttBaseBar;

class TGanttBarButton : public TObject {
public:
    TGanttBarButton(TCustomGanttChart* AOwner, TGanttBaseBar* ABar);

    TCustomGanttChart* Owner() const { return FOwner; }
    TGanttBaseBar* Bar() const { return FBar; }

    // Draws the 20 x 20 button beside its bar's last painted place and stores where in
    // DrawedRect. ARect is the chart area, AOffset the smooth-scroll offset. Nothing for a
    // DCA activity.
    void Draw(TCanvas& ACanvas, TRect& ARect, int AOffset, bool Printing);

    // Offset from the bar edge the button is aligned to.
    TPoint ButtonOffset;
    TBarButtonOperation BarButtonOperation = TBarButtonOperation::bboNothing;
    TBarButtonAlign Alignment = TBarButtonAlign::bbLeft;
    // Name of the program picture drawn in the button.
    QString RessourceIMG;
    TRect DrawedRect;
    bool isHotTracked = false;
    // The hint shows FHint as its title and FHintTitle as its text.
    QString FHint;
    QString FHintTitle;

private:
    TCustomGanttChart* FOwner;
    TGanttBaseBar* FBar;
};

class TBarButtonManager : public TObject {
public:
    static constexpr int CloseDelay = 500;

    explicit TBarButtonManager(TCustomGanttChart* AOwner);
    ~TBarButtonManager() override;
    TBarButtonManager(const TBarButtonManager&) = delete;
    TBarButtonManager& operator=(const TBarButtonManager&) = delete;

    bool Visible() const { return FVisible; }
    const std::vector<std::unique_ptr<TGanttBarButton>>& Buttons() const { return FButtons; }
    bool CloseTimerActive() const;

    // Replaces the buttons by the link buttons of ABar: none for a DCA activity, a bar that
    // takes no links, or while the chart adds no links.
    void CreateButtonsAtBar(TGanttBaseBar* ABar);
    // The mouse rests on the bar or a button: the buttons stay.
    void SetActive();
    // The mouse left them: they close after CloseDelay.
    void SlowClose();
    // Closes them at once, without a repaint.
    void FastClose();
    void ClearHotTracked();
    // Frees the buttons, last to first; the chart forgets every reference to them.
    void ClearButtons();
    // A model object is being freed: buttons of a freed bar close at once.
    void ObjectDestroyed(const TObject* AObject);

private:
    void CloseTimerTimer();

    TCustomGanttChart* FOwner;
    std::unique_ptr<QTimer> FCloseTimer;
    bool FVisible = false;
    std::vector<std::unique_ptr<TGanttBarButton>> FButtons;
};
