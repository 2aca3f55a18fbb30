/*
 * Edits a column caption in place with a QLineEdit laid over the header cell. Show builds a fresh
 * edit each time, sizes it to the drawn header cut at the tree width and installs TTitleKeys,
 * whose keys call Hide. Hide stores the text through the data controller only when it is accepted
 * and the column still exists, then returns focus to the chart. Once placed, the edit is a child
 * of the chart.
 */
#include "ganttcolumntitleeditor.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttdatacontroller.h"
#include "ganttundoredo.h"

namespace {

// Turns keys typed in the edit into Hide calls: Esc discards, while Enter, Return and Tab accept.
// The key is consumed so the edit does not handle it as well.
class TTitleKeys : public QObject {
public:
    TTitleKeys(QObject* parent, TGanttColumnTitleEditor* editor) : QObject(parent), FEditor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            FEditor->Hide(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            FEditor->Hide(true);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    TGanttColumnTitleEditor* FEditor;
};

} // namespace

TGanttColumnTitleEditor::TGanttColumnTitleEditor(TGanttChart* AOwner) : FOwner(AOwner) {}

TGanttColumnTitleEditor::~TGanttColumnTitleEditor()
{
    // Deletes the edit if it still exists; the QPointer is null once Qt has removed it.
    delete FEdit.data();
}

bool TGanttColumnTitleEditor::Visible() const
{
    // False when no edit was made yet, or when the edit is hidden or was never placed.
    return FEdit && FEdit->isVisible();
}

void TGanttColumnTitleEditor::Show(TGanttColumn* AColumn)
{
    FColumn = AColumn;
    if (FEdit)
        FEdit->deleteLater();
    FEdit = new QLineEdit();
    // A null column still leaves an empty, parentless edit, which Visible reports as not visible.
    if (!AColumn)
        return;
    const TRect& header = PaintedColumn(AColumn).HeaderRect;
    // One pixel comes off the header's left edge and width, and 20 more come off the right when a
    // drop-down button is shown. A header at 50 and 100 wide gives an edit at 51 that is 79 wide.
    int left = header.Left + 1;
    int width = header.Width() - 1;
    if (AColumn->ColumnMenueOptions().Visible())
        width -= 20;
    FEdit->setText(AColumn->Caption());
    TFont font = AColumn->Font();
    font.Style = TFontStyles{TFontStyle::fsBold};
    font.Color = FOwner->OptionsView()->SelectionRangeColor();
    FEdit->setFont(font.ToQFont());
    const int treeWidth = FOwner->GetTreeWidth();
    // A header starting at or past the tree width gets no placed edit. One that crosses the edge
    // is cut to end there: left 51 and width 79 with a tree width of 100 gives width 49.
    if (left >= treeWidth)
        return;
    if (left + width > treeWidth)
        width = treeWidth - left;
    FEdit->setParent(FOwner);
    FEdit->setGeometry(left, header.Top, std::max(0, width), header.Height());
    switch (AColumn->HorzAlignment()) {
    case TCellHorzAlign::chaRight: FEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case TCellHorzAlign::chaCenter: FEdit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    default: FEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    }
    FEdit->setFrame(false);
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, ColorToQColor(FOwner->OptionsView()->ColorHot()));
    palette.setColor(QPalette::Text, ColorToQColor(font.Color));
    FEdit->setPalette(palette);
    // The filter is a child of the edit, so it is freed together with it.
    FEdit->installEventFilter(new TTitleKeys(FEdit, this));
    FEdit->show();
    FEdit->setFocus(Qt::OtherFocusReason);
}

void TGanttColumnTitleEditor::Hide(bool Accept)
{
    if (!Visible())
        return;
    // A column deleted while its title was edited takes no caption.
    bool columnLives = false;
    // Stops at the first match; with a null FColumn the loop does not run and nothing is stored.
    for (int i = 0; FColumn && i < FOwner->Columns()->Count() && !columnLives; ++i)
        columnLives = FOwner->Columns()->Items(i) == FColumn;
    if (Accept && columnLives) {
        QString newTitle = FEdit->text();
        const QString oldTitle = FColumn->Caption();
        if (FOwner->OnColumnTitleEdited)
            FOwner->OnColumnTitleEdited(FColumn, newTitle, oldTitle);
        FOwner->DataController()->SetColumnCaption(FColumn, newTitle);
    }
    FEdit->hide();
    FColumn = nullptr;
    // Focus goes back to the chart whether or not the text was taken.
    FOwner->setFocus(Qt::OtherFocusReason);
}
