/*
 * Builds the add-person form on one page and appends each accepted entry as a new row of the
 * owner's people grid, never touching the people list itself. Post checks the fields in a fixed
 * order: the ID must read as a number that is not already in the grid's ID column, the name must
 * not be blank, and the rate must read as a number. It shows a message and returns false at the
 * first refusal. The post button calls it, and the dialog stays open for the next person.
 */
#include "humanresource_add_frm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "humanresource.h"
#include "messages.h"
#include "peoplegrid.h"

TfrmHumanResource_Add::TfrmHumanResource_Add(QWidget* AOwner, QTableWidget* AOwnerGrid, const THumanResource* APeople)
    : TPropertyDialog(AOwner), FOwnerGrid(AOwnerGrid)
{
    setWindowTitle(ResStr(TResId::rsDlgAdd));
    QWidget* page = AddPage(ResStr(TResId::rsDlgGeneral));
    auto* form = new QFormLayout(page);
    auto edit = [page](const char* name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto label = [](TResId id) { return ResStr(id) + QLatin1Char(':'); };
    Edit_Id = edit("Edit_Id");
    Edit_Name = edit("Edit_Name");
    ComboBox_Job = new QComboBox(page);
    ComboBox_Job->setObjectName(QStringLiteral("ComboBox_Job"));
    ComboBox_Job->setEditable(true);
    // Jobs are offered only from APeople's default roles. With a null APeople the list starts
    // empty, but it stays editable, so any job can still be typed.
    for (int i = 0; APeople && i < APeople->DefaultRoles()->Count(); ++i)
        ComboBox_Job->addItem(APeople->DefaultRoles()->GetItem(i)->RoleName());
    // The first role is preselected; -1 leaves no selection when there are no roles.
    ComboBox_Job->setCurrentIndex(ComboBox_Job->count() > 0 ? 0 : -1);
    Edit_Phone = edit("Edit_Phone");
    Edit_Email = edit("Edit_Email");
    // The start rate in the user's own number format, so that it reads back in every locale.
    Edit_Rate = edit("Edit_Rate");
    Edit_Rate->setText(QLocale().toString(1.0, 'f', 1));
    Memo_Description = new QPlainTextEdit(page);
    Memo_Description->setObjectName(QStringLiteral("Memo_Description"));
    form->addRow(label(TResId::rsDlgJobNumber), Edit_Id);
    form->addRow(label(TResId::rsDlgName), Edit_Name);
    form->addRow(label(TResId::rsDlgJob), ComboBox_Job);
    form->addRow(label(TResId::rsDlgPhone), Edit_Phone);
    form->addRow(label(TResId::rsDlgEmail), Edit_Email);
    form->addRow(label(TResId::rsDlgStandardRate), Edit_Rate);
    form->addRow(label(TResId::rsDlgDescription), Memo_Description);
    Button_Post = new QPushButton(ResStr(TResId::rsDlgPost), page);
    Button_Post->setObjectName(QStringLiteral("Button_Post"));
    form->addRow(QString(), Button_Post);
    connect(Button_Post, &QPushButton::clicked, this, [this] { Post(); });
}

bool TfrmHumanResource_Add::Post()
{
    auto refuse = [](const char* text) {
        MessageDlg(QString::fromUtf8(text), TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK});
        return false;
    };
    int id = 0;
    // ReadId decides what counts as a numeric ID. A refusal here returns before the grid is
    // scanned at all.
    if (!PeopleGrid::ReadId(Edit_Id->text(), id))
        return refuse("The employee ID is invalid! Please enter a numeric employee ID!");
    // Numbers are compared as numbers: "007" is the same employee as "7".
    for (int r = 0; r < FOwnerGrid->rowCount(); ++r) {
        int other = 0;
        // Rows whose ID cell does not read as a number are skipped, so they can never block a new
        // ID.
        if (PeopleGrid::ReadId(PeopleGrid::Cell(FOwnerGrid, r, PeopleGrid::colId), other) && other == id)
            return refuse("The employee number already exists! Please re-enter the numeric employee number");
    }
    // A person is listed and picked by name: a nameless one could not be told apart.
    if (Edit_Name->text().trimmed().isEmpty())
        return RefuseField(Edit_Name, ResStr(TResId::rsDlgName), TResId::rsDlgFieldNeedsText);
    double rate = 0;
    // The rate is only checked here; the row keeps the typed text, not the parsed value.
    if (!PeopleGrid::ReadRate(Edit_Rate->text(), rate))
        return refuse("The standard rate is illegal! Please enter a number");
    // The ID and rate go in trimmed, as typed, while the name and the other fields keep their
    // spaces.
    PeopleGrid::AppendRow(FOwnerGrid, {Edit_Id->text().trimmed(), Edit_Name->text(), ComboBox_Job->currentText(),
                                       Edit_Phone->text(), Edit_Email->text(), Edit_Rate->text().trimmed(),
                                       Memo_Description->toPlainText()});
    return true;
}
