/*
 * Shows a form for picking an import file, its kind and a way of choosing categories, and starts
 * imports from it. The constructor builds the widgets, then fills them from the saved settings.
 * ok() and importBrowser() turn the shown choices into a CategoryAssignment and run under
 * importWithProgress(), while importFavorites() saves the choices and leaves the work to another
 * window. The process's current folder is shared state: slots that open a file dialog set it back
 * to workingFolder_ afterwards, and ok() does so before it uses the typed name.
 */
#include "import/import_main.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "categories/ask_category.h"
#include "data/prompter.h"
#include "data/store.h"
#include "data/user_folders.h"
#include "import/import_file.h"
#include "import/import_help.h"
#include "import/import_with_progress.h"
#include "widgets/command_table.h"
#include "widgets/single_instance.h"
#include "widgets/window_keys.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString importFolderKind = QStringLiteral("Import");

// A group box of radio buttons, one a text, added to `group`.
QGroupBox* radioGroup(const QString& title, const QStringList& texts, QButtonGroup& group)
{
    // The box is made without a parent; the window takes it over through the constructor's
    // layouts. The button group tracks the buttons but does not own them.
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text);
        group.addButton(button);
        layout->addWidget(button);
    }
    return box;
}

// Checks the button whose text starts with the first letter of `setting`, else the first.
void checkByFirstLetter(QButtonGroup& group, const QString& setting)
{
    // One letter is enough because the texts within each group begin differently: H, C, A, X for
    // the file kinds and S, M, A for the methods. A setting of "make best guess" thus checks "Make
    // Best Guess". A new button must not repeat a first letter of its group.
    const QList<QAbstractButton*> buttons = group.buttons();
    for (QAbstractButton* button : buttons) {
        if (!setting.isEmpty() && button->text().startsWith(setting.front(), Qt::CaseInsensitive)) {
            button->setChecked(true);
            return;
        }
    }
    // An empty or unknown setting ends here; the group must hold at least one button, as front()
    // on an empty list is undefined.
    buttons.front()->setChecked(true);
}

} // namespace

ImportMain::ImportMain(QWidget* parent)
    : QWidget(parent)
    , workingFolder_(QDir::currentPath())
    , fileName_(new QComboBox)
    , categoryPrompt_(new QLabel(QStringLiteral("Category to Import:")))
    , category_(new QComboBox)
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Import"));
    new WindowPositionKeeper(this, QLatin1String(procedure));

    // The ampersands in the texts give Alt shortcuts: I, S, M, O and C are taken in this window,
    // so a new one needs another letter.
    auto* filePrompt = new QLabel(QStringLiteral("&Import from File:"));
    filePrompt->setBuddy(fileName_);
    auto* about = new QLabel(QStringLiteral("This option allows you to import from various "
                                            "documents into your Corvalle database."));
    about->setWordWrap(true);
    fileName_->setObjectName(QStringLiteral("fileName"));
    fileName_->setEditable(true);
    fileName_->setInsertPolicy(QComboBox::NoInsert);
    fileName_->setMinimumContentsLength(40);
    fileName_->setToolTip(QStringLiteral("Previously Imported Files"));
    auto* browse = new QPushButton(QStringLiteral("Brow&se"));
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QPushButton::clicked, this, &ImportMain::browse);

    QGroupBox* types =
        radioGroup(QStringLiteral("Import From"),
                   {QStringLiteral("HTML Document"), QStringLiteral("Comma-delimited file"),
                    QStringLiteral("Any ASCII text file"), QStringLiteral("XBEL bookmark file")},
                   types_);
    QGroupBox* methods =
        radioGroup(QStringLiteral("Category Determination Method"),
                   {QStringLiteral("Selected Category"), QStringLiteral("Make Best Guess"),
                    QStringLiteral("Ask for Each URL")},
                   methods_);
    // The signal comes for the button switched off as well as for the one switched on; the slot
    // ignores which and reads the group's checked button.
    connect(&methods_, &QButtonGroup::buttonToggled, this, &ImportMain::showCategoryChoice);
    category_->setObjectName(QStringLiteral("category"));
    categoryPrompt_->setBuddy(category_);

    auto* favorites = new QPushButton(QStringLiteral("Internet Explorer..."));
    favorites->setObjectName(QStringLiteral("favorites"));
    connect(favorites, &QPushButton::clicked, this, &ImportMain::importFavorites);
    auto* fromBrowser = new QPushButton(QStringLiteral("Fro&m Browser..."));
    fromBrowser->setObjectName(QStringLiteral("fromBrowser"));
    fromBrowser->setToolTip(QStringLiteral("Import the bookmarks of a browser's profile"));
    auto* browsers = new QMenu(fromBrowser);
    // Each action captures the browser by value, since it runs long after the loop variable is
    // gone. These first actions pass no folder, which means the default profile; those below the
    // separator ask for one.
    for (const Browser browser : {Browser::Firefox, Browser::Chromium})
        browsers->addAction(browserName(browser), this,
                            [this, browser] { importBrowser(browser); });
    browsers->addSeparator();
    for (const Browser browser : {Browser::Firefox, Browser::Chromium})
        browsers->addAction(browserName(browser) + QStringLiteral(" Profile Folder..."), this,
                            [this, browser] { chooseProfile(browser); });
    fromBrowser->setMenu(browsers);
    auto* okButton = new QPushButton(QStringLiteral("&OK"));
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ImportMain::ok);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // A default button and Escape work by themselves only in a QDialog; this is a plain QWidget,
    // so both keys are connected by hand.
    closeOnEscape(this);
    pressOnEnter(this, okButton);
    auto* help = new QPushButton(QStringLiteral("Help!"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QPushButton::clicked, this, [this] {
        QDir::setCurrent(workingFolder_);
        ImportHelp::run(this);
    });

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileName_, 1);
    fileRow->addWidget(browse);
    auto* groups = new QHBoxLayout;
    groups->addWidget(types);
    groups->addWidget(methods);
    // The category row keeps its room while hidden, so that choosing "Selected Category"
    // does not squeeze the groups above it.
    for (QWidget* w : {static_cast<QWidget*>(categoryPrompt_), static_cast<QWidget*>(category_)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryPrompt_);
    categoryRow->addWidget(category_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(favorites);
    buttons->addWidget(fromBrowser);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filePrompt);
    layout->addWidget(about);
    layout->addLayout(fileRow);
    layout->addLayout(groups);
    layout->addLayout(categoryRow);
    layout->addStretch();
    layout->addLayout(buttons);

    const ImportSettings settings = readImportSettings();
    fillHistory();
    fileName_->setEditText(settings.name);
    checkByFirstLetter(types_, settings.type);
    checkByFirstLetter(methods_, settings.categories);
    fillCategories();
    // The match ignores letter case and needs the list filled first; a saved category that is not
    // in the list gives -1, which leaves nothing chosen.
    category_->setCurrentIndex(category_->findText(settings.category, Qt::MatchFixedString));
    showCategoryChoice();
}

void ImportMain::fillHistory()
{
    // clear() also empties the edit field, and adding items to an empty combo box selects the
    // first of them, so the typed text is kept here and put back at the end.
    const QString typed = fileName_->currentText();
    fileName_->clear();
    fileName_->addItems(importHistory());
    fileName_->setEditText(typed);
}

QString ImportMain::checkedText(const QButtonGroup& group) const
{
    const QAbstractButton* checked = group.checkedButton();
    return checked ? checked->text() : QString();
}

void ImportMain::showCategoryChoice()
{
    // Of the three methods only "Selected Category" begins with S; rewording the button texts
    // would affect this test.
    const bool selected = checkedText(methods_).startsWith(QLatin1Char('S'));
    categoryPrompt_->setVisible(selected);
    category_->setVisible(selected);
}

void ImportMain::browse()
{
    QFileDialog dialog(this, QStringLiteral("Choose a File"), userFolder(importFolderKind));
    dialog.setObjectName(QStringLiteral("chooseFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Names here need no ending, and bookmark exports end in .html as often as in .htm.
    dialog.setNameFilters(
        {QStringLiteral("All Files (*)"), QStringLiteral("HTML files (*.htm *.html)"),
         QStringLiteral("ASCII files (*.txt)"), QStringLiteral("XBEL files (*.xbel)")});
    const QString chosen =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    // A file dialog can change the process's current folder, which would change what a relative
    // name typed later refers to.
    QDir::setCurrent(workingFolder_);
    fileName_->setEditText(chosen);
    if (!chosen.isEmpty()) {
        // The file is recorded before the list is refilled so that the refilled list can include
        // it; fillHistory() keeps the name just set.
        rememberUserFolder(importFolderKind, chosen);
        rememberImportFile(chosen);
        fillHistory();
    }
}

void ImportMain::ok()
{
    QDir::setCurrent(workingFolder_);
    const QString name = fileName_->currentText();
    // Trimming serves this test alone; the name goes on to the history and the import as typed.
    if (name.trimmed().isEmpty()) {
        Prompter::current().show(QStringLiteral("You must enter an Import file name."),
                                 QStringLiteral("Information Required"));
        fileName_->setFocus();
        return;
    }
    // The name and the choices are stored before the import runs, so a refused or stopped import
    // does not lose them.
    rememberImportFile(name);
    const ImportSettings settings = shownSettings();
    writeImportSettings(settings);

    ImportRequest request;
    request.fileName = name;
    request.type = settings.type;
    request.categories = categoryAssignment();
    // Capturing by reference works because importWithProgress() calls the function before it
    // returns, while request still exists.
    importWithProgress(this,
                       [&request](const ImportHooks& hooks) { return importFile(request, hooks); });
    fillHistory();
    fillCategories(); // the import may have added categories
}

ImportSettings ImportMain::shownSettings() const
{
    // The values follow the member order of ImportSettings: name, type, categories, category. All
    // four are strings, so a wrong order would still compile.
    return {fileName_->currentText(), checkedText(types_), checkedText(methods_),
            category_->currentText()};
}

void ImportMain::importFavorites()
{
    // The Favorites import reads the method and category from the settings: those shown
    // here are the ones the user means.
    writeImportSettings(shownSettings());
    if (QMdiArea* area = mdiAreaOf(this))
        startWindow(QStringLiteral("Read_IE_URLs"), area);
    close();
}

void ImportMain::importBrowser(Browser browser, const QString& folder)
{
    // The shown choices are used for this run without being written to the settings, unlike in
    // ok().
    const CategoryAssignment categories = categoryAssignment();
    importWithProgress(this, [browser, &folder, &categories](const ImportHooks& hooks) {
        return importBrowserProfile(browser, folder, categories, hooks);
    });
    fillCategories();
}

void ImportMain::chooseProfile(Browser browser)
{
    const QString profiles = profilesFolder(browser, QDir::homePath());
    QFileDialog dialog(this, QStringLiteral("Choose a %1 Profile Folder").arg(browserName(browser)),
                       QFileInfo(profiles).isDir() ? profiles : QDir::homePath());
    dialog.setObjectName(QStringLiteral("chooseProfile"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString chosen =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    QDir::setCurrent(workingFolder_);
    // A cancelled dialog must stop here: importBrowser() takes an empty folder as the default
    // profile and would import that.
    if (!chosen.isEmpty())
        importBrowser(browser, chosen);
}

CategoryAssignment ImportMain::categoryAssignment()
{
    CategoryAssignment how;
    how.method = categoryMethodFrom(checkedText(methods_));
    how.selectedCategory = category_->currentText();
    how.ask = AskCategory::asker(this);
    return how;
}

void ImportMain::fillCategories()
{
    const QString chosen = category_->currentText();
    category_->clear();
    CategoriesTable& categories = DataStore::current().categories;
    if (categories.open() == NoError) {
        auto cursor = categories.read(CategoriesTable::K_Category);
        for (CategoryRecord r; cursor.next(r);)
            category_->addItem(r.category.clippedText());
    }
    // Adding to an empty combo box selects its first item, so the earlier choice has to be set
    // again. If it is not found, or the table could not be opened, the index becomes -1 and
    // nothing is chosen.
    category_->setCurrentIndex(category_->findText(chosen, Qt::MatchFixedString));
}

} // namespace corvalle
