/*
 * Lets the user choose what to export and where, then runs the export. The constructor builds the
 * controls, fills the name list from the history and loads the stored settings through
 * showSettings(); settings() reads the controls back into the same structure. ok() completes the
 * name, passes those settings to startExport() with a progress callback, and on success remembers
 * the folder and offers to launch the file. browse(), ok() and help() set the working folder back
 * to the one found when the window opened, so relative names keep one meaning while it is open.
 */
#include "export/export_main.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/user_folders.h"
#include "export/export_help.h"
#include "export/export_progress.h"
#include "locations/launch_file.h"
#include "widgets/window_keys.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// The order here is the order of the buttons on the window. An ampersand marks the letter that
// works as the shortcut, and a null tip leaves the button without a tooltip.
constexpr struct {
    ExportType type;
    const char* label;
    const char* tip;
} typeButtons[] = {
    {ExportType::Table, "HTML - &Table", nullptr},
    {ExportType::Simple, "&HTML - Simple", nullptr},
    {ExportType::Frame, "HTML - &Frame",
     "Creates a set of HTML files with frames and alternative for non-frame capable browsers"},
    {ExportType::Ascii, "&ASCII", nullptr},
    {ExportType::CommaDelimited, "Comma-&Delimited", nullptr},
    {ExportType::Bookmarks, "Boo&kmark file", nullptr},
    {ExportType::Xbel, "XBEL f&ile",
     "The bookmark exchange file that browsers' bookmark sync keeps on a WebDAV folder"},
};

// Serves as the first list entry and as the value acceptName() compares with, so both must use
// this one constant.
const QString historyHeading = QStringLiteral("Previously Exported Files");
const QString exportFolderKind = QStringLiteral("Export");

// Adding the widgets to the box's layout makes the box their parent, so callers pass them without
// one. Radio buttons exclude each other within one parent, which keeps the category pair and the
// order pair independent.
QGroupBox* group(const QString& title, std::initializer_list<QWidget*> members)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : members)
        layout->addWidget(w);
    return box;
}

} // namespace

ExportMain::ExportMain(QWidget* parent)
    : QWidget(parent)
    , folder_(QDir::currentPath())
{
    setWindowTitle(QStringLiteral("Export"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));

    auto* namePrompt = new QLabel(QStringLiteral("E&xport to File:"));
    auto* nameHint = new QLabel(QStringLiteral(
        "This option allows you to export your Corvalle database to a text or HTML file."));
    nameHint->setWordWrap(true);
    name_ = new QComboBox;
    name_->setEditable(true);
    // Without this, Enter would add the typed text to the list, which is to hold the heading and
    // the history alone.
    name_->setInsertPolicy(QComboBox::NoInsert);
    name_->setMinimumContentsLength(40);
    name_->lineEdit()->installEventFilter(this);
    namePrompt->setBuddy(name_);
    connect(name_->lineEdit(), &QLineEdit::editingFinished, this, &ExportMain::acceptName);
    connect(name_, &QComboBox::textActivated, this, &ExportMain::acceptName);
    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    connect(browse, &QPushButton::clicked, this, &ExportMain::browse);

    types_ = new QButtonGroup(this);
    auto* typeBox = new QGroupBox(QStringLiteral("&Export Type"));
    auto* typeLayout = new QVBoxLayout(typeBox);
    for (const auto& t : typeButtons) {
        auto* button = new QRadioButton(QString::fromLatin1(t.label));
        if (t.tip)
            button->setToolTip(QString::fromLatin1(t.tip));
        // The enum value is the button's id: showSettings() finds the button by it and settings()
        // casts it back to the type.
        types_->addButton(button, static_cast<int>(t.type));
        typeLayout->addWidget(button);
    }

    all_ = new QRadioButton(QStringLiteral("A&ll"));
    selected_ = new QRadioButton(QStringLiteral("&Selected"));
    auto* categoryBox = group(QStringLiteral("Export &Categories"), {all_, selected_});
    connect(all_, &QRadioButton::toggled, this, &ExportMain::updateCategoryChoice);
    connect(selected_, &QRadioButton::toggled, this, &ExportMain::updateCategoryChoice);
    categoryPrompt_ = new QLabel(QStringLiteral("Category to Ex&port:"));
    category_ = new QComboBox;
    categoryPrompt_->setBuddy(category_);
    // The row keeps its room while hidden, so that the window does not change its layout
    // when All is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{categoryPrompt_, category_}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    CategoriesTable& categories = DataStore::current().categories;
    // The table may already be open elsewhere in the program, so it is opened just when needed. If
    // that fails, the list stays empty and the window still opens.
    if (categories.isOpen() || categories.open() == NoError) {
        auto cursor = categories.read(CategoriesTable::K_Category);
        CategoryRecord c;
        while (cursor.next(c))
            category_->addItem(c.category.clippedText());
    }

    byLocation_ = new QRadioButton(QStringLiteral("Location"));
    byDescription_ = new QRadioButton(QStringLiteral("Description"));
    auto* orderBox = group(QStringLiteral("Export O&rder"), {byLocation_, byDescription_});
    orderBox->setToolTip(QStringLiteral("Sort within category by location or description"));
    siteInfo_ = new QCheckBox(QStringLiteral("Export Site Info"));
    ratings_ = new QCheckBox(QStringLiteral("Export Rating"));
    auto* extraBox =
        group(QStringLiteral("Additional Information to Export"), {siteInfo_, ratings_});

    auto* okButton = new QPushButton(QStringLiteral("&OK"));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Ca&ncel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    closeOnEscape(this);
    pressOnEnter(this, okButton);
    auto* helpButton = new QPushButton(QStringLiteral("Help!"));
    connect(okButton, &QPushButton::clicked, this, &ExportMain::ok);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(helpButton, &QPushButton::clicked, this, &ExportMain::help);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(browse);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryPrompt_);
    categoryRow->addWidget(category_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(categoryBox);
    right->addLayout(categoryRow);
    right->addWidget(orderBox);
    right->addWidget(extraBox);
    right->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(typeBox);
    choices->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namePrompt);
    layout->addWidget(nameHint);
    layout->addLayout(nameRow);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    fillHistory();
    showSettings(readExportSettings());
    new WindowPositionKeeper(this, QLatin1String(procedure));
}

void ExportMain::fillHistory()
{
    // Refilling the list changes the text in the field, so what the user typed is held here and
    // put back at the end.
    const QString typed = name_->currentText();
    name_->clear();
    // The list's heading: shown above the entries, never chosen.
    name_->addItem(historyHeading);
    if (auto* model = qobject_cast<QStandardItemModel*>(name_->model()))
        model->item(0)->setEnabled(false);
    name_->addItems(exportHistory(DataStore::current().history));
    // The first entry added to an empty combo box becomes current, which would leave the heading
    // in the field as if it were a file name.
    name_->setCurrentIndex(-1);
    name_->setEditText(typed);
}

// Unknown stored values do not fail: a type text without a button checks none, and an order other
// than "Description" selects Location.
void ExportMain::showSettings(const ExportSettings& s)
{
    name_->setEditText(s.name);
    if (QAbstractButton* type = types_->button(static_cast<int>(exportTypeOf(s.type))))
        type->setChecked(true);
    all_->setChecked(s.categories.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0);
    selected_->setChecked(s.categories.compare(QLatin1String("Selected"), Qt::CaseInsensitive) ==
                          0);
    // findText() ignores case here and gives -1 for a category that is no longer in the list; qMax
    // turns that into 0, the first category.
    category_->setCurrentIndex(qMax(0, category_->findText(s.category, Qt::MatchFixedString)));
    (s.order.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0 ? byDescription_
                                                                             : byLocation_)
        ->setChecked(true);
    siteInfo_->setChecked(s.siteInfo);
    ratings_->setChecked(s.ratings);
    // The toggled signals come just when a button changes, so the category row is set here too for
    // stored settings that check neither button.
    updateCategoryChoice();
}

ExportSettings ExportMain::settings() const
{
    ExportSettings s;
    s.name = name_->currentText();
    // checkedId() is -1 while no type is chosen; the type then keeps the default of a new
    // ExportSettings.
    if (types_->checkedId() >= 0)
        s.type = exportTypeText(static_cast<ExportType>(types_->checkedId()));
    // Blank stands for neither button being checked, which showSettings() turns back into the same
    // state.
    s.categories = all_->isChecked()        ? QStringLiteral("All")
                   : selected_->isChecked() ? QStringLiteral("Selected")
                                            : QString();
    s.category = category_->currentText();
    s.order =
        byDescription_->isChecked() ? QStringLiteral("Description") : QStringLiteral("Location");
    s.siteInfo = siteInfo_->isChecked();
    s.ratings = ratings_->isChecked();
    return s;
}

ExportMain::~ExportMain()
{
    // The name field loses the focus while the children are deleted: accepting the name then
    // would run on a window that has gone.
    name_->disconnect(this);
    // The line edit sends its own signal and has its own event filter, so disconnecting the combo
    // box alone would leave both able to call acceptName().
    name_->lineEdit()->disconnect(this);
    name_->lineEdit()->removeEventFilter(this);
}

void ExportMain::updateCategoryChoice()
{
    // The test is for All and not for Selected, so the row also shows while neither is checked.
    const bool shown = !all_->isChecked();
    categoryPrompt_->setVisible(shown);
    category_->setVisible(shown);
}

bool ExportMain::eventFilter(QObject* watched, QEvent* event)
{
    // The field is accepted when it loses the focus, as well as on Enter.
    if (watched == name_->lineEdit() && event->type() == QEvent::FocusOut)
        acceptName();
    // The event is passed on, so the field still does its own work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

void ExportMain::acceptName()
{
    const QString name = name_->currentText();
    // The heading is no file name; going on would give it an extension and make it look like one.
    if (name == historyHeading)
        return;
    const QString extended = withExportExtension(name, settings().type);
    // Setting the text moves the cursor to its end, so a name that already has its extension is
    // left alone.
    if (extended != name)
        name_->setEditText(extended);
}

void ExportMain::browse()
{
    // Just the last part of the typed name is offered, placed in the remembered export folder:
    // "lists/links.htm" is proposed as "links.htm" there.
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Choose a File"),
        resolveInFolder(QFileInfo(name_->currentText().trimmed()).fileName(),
                        userFolder(exportFolderKind)),
        QStringLiteral("All Files (*);;HTML files (*.htm *.html);;ASCII files (*.txt)"));
    name_->setEditText(chosen);
    if (!chosen.isEmpty()) {
        rememberUserFolder(exportFolderKind, chosen);
        addExportHistory(DataStore::current().history, chosen);
        // The chosen name is already in the field, so fillHistory() carries it over while it
        // rebuilds the list.
        fillHistory();
    }
    // A system file dialog can change the working folder of the whole process, even when it is
    // cancelled.
    QDir::setCurrent(folder_);
}

void ExportMain::ok()
{
    QDir::setCurrent(folder_);
    // OK can be triggered by a key while the name field still has the focus, so the extension is
    // added before settings() reads the name.
    acceptName();
    ExportProgressWindow progress(this);
    const ExportSettings s = settings();
    bool progressShown = false;
    const QString folder = userFolder(exportFolderKind);
    const std::optional<ExportResult> result =
        startExport(DataStore::current(), s, folder, [&](qint64 done, qint64 total) {
            // The window appears with the first progress call, so an export that ends before
            // reporting progress never shows it.
            if (!progressShown) {
                progress.show();
                progressShown = true;
            }
            return progress.advance(done, total);
        });
    progress.hide();
    // No result sends the user back to the name with the list unchanged. A result with nothing
    // written refreshes the list but neither remembers the folder nor offers a launch.
    if (!result) {
        name_->setFocus();
        return;
    }
    fillHistory();
    if (!result->written)
        return;
    // Resolving against the same folder that startExport() was given makes the remembered and the
    // launched file agree. The name goes into the question after the count, so a "%1" inside it
    // stays plain text.
    const QString name = s.options().fileName;
    const QString written = resolveInFolder(name, folder);
    rememberUserFolder(exportFolderKind, written);
    // The count first, as corvalle-cli says it, so that an export of nothing shows as such.
    Prompt question{QStringLiteral("Export Complete"),
                    QStringLiteral("Exported %1 location(s).\n\nWould you like to launch %2 now?")
                        .arg(result->locations)
                        .arg(name),
                    PromptIcon::Question, Yes | No, Yes};
    if (Prompter::current().ask(question) == Yes)
        launchFile(written);
}

void ExportMain::help()
{
    // Done before the help opens, since its text is looked up while run() is working.
    QDir::setCurrent(folder_);
    ExportHelp::run(this);
}

} // namespace corvalle
