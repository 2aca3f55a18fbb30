#pragma once

// The ribbon of the main window: a File button and a row of tabs above one page of grouped
// tool buttons each. Groups hold large buttons (icon above the caption, one column each) and
// columns of up to three small ones (icon beside the caption), drop-down buttons that open a
// menu, and labelled editors (spin edits, date pickers, combo boxes).

#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QIcon>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;

// An icon of the application's resource file by its base name ("undo" -> :/app/icons/undo.svg).
QIcon RibbonIcon(const QString& AName);

// A tool button of the ribbon. Large buttons show the icon above the caption, small ones
// beside it; IconOnly hides the caption (it then becomes the tool tip).
class TRibbonButton : public QToolButton {
    Q_OBJECT
public:
    enum TKind { Large, Small, IconOnly };
    TRibbonButton(TKind AKind, const QString& AIcon, QWidget* AParent = nullptr);
    TKind Kind() const { return FKind; }
    void SetCaption(const QString& ACaption);
    // The button opens AMenu when pressed (its whole face).
    void SetDropDownMenu(QMenu* AMenu);
    QSize sizeHint() const override;

private:
    TKind FKind;
};

// A button whose icon carries a strip of the colour last chosen.
class TRibbonColorButton : public TRibbonButton {
    Q_OBJECT
public:
    TRibbonColorButton(TKind AKind, const QString& AIcon, QColor AColor, QWidget* AParent = nullptr);
    void SetColor(QColor AColor);
    QColor Color() const { return FColor; }

private:
    QString FIconName;
    QColor FColor;
};

// A group of a ribbon page: its controls above, its caption below.
class TRibbonGroup : public QFrame {
    Q_OBJECT
public:
    explicit TRibbonGroup(QWidget* AParent = nullptr);
    void SetCaption(const QString& ACaption);
    QString Caption() const;

    // A large button in a column of its own.
    TRibbonButton* AddLargeButton(const QString& AIcon, const QString& AName);
    // A small button below the previous small one; a fourth starts a new column.
    TRibbonButton* AddSmallButton(const QString& AIcon, const QString& AName);
    // Any control in a column of its own (NewColumn) or below the previous small control.
    void AddWidget(QWidget* AWidget, bool ANewColumn = false);
    // A caption left of an editor, in the small-control column; returns the label.
    QLabel* AddLabelled(QWidget* AEditor, const QString& AName);
    // A row of controls (icon buttons side by side) in the small-control column.
    QHBoxLayout* AddRow();

private:
    QHBoxLayout* FColumns;
    QLabel* FCaption;
    QBoxLayout* FCurrentColumn = nullptr;
    int FCurrentCount = 0;
    QBoxLayout* NextSmallSlot();
};

// One page of the ribbon: groups from left to right.
class TRibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonPage(QWidget* AParent = nullptr);
    TRibbonGroup* AddGroup(const QString& AName);
    // Closes the page: the groups stand left, the rest is empty.
    void Finish();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QHBoxLayout* FLayout;
};

// The ribbon: the File button left of the tabs, and the pages.
class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* AParent = nullptr);
    TRibbonPage* AddPage(const QString& AName);
    int PageCount() const;
    TRibbonPage* Page(int AIndex) const;
    void SetPageCaption(int AIndex, const QString& ACaption);
    QString PageCaption(int AIndex) const;
    int ActivePageIndex() const;
    void SetActivePageIndex(int AIndex);
    QToolButton* FileButton() const { return FFileButton; }
    QTabBar* TabBar() const { return FTabs; }

private:
    void FitPageHeight();

    QToolButton* FFileButton;
    QTabBar* FTabs;
    QStackedWidget* FPages;
};
