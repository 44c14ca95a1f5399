/*
 * Provides the scaffolding that tests share. TempRunDirectory points the run directory at a
 * QTemporaryDir and, in its destructor, closes the databases and the store, unlocks the directory
 * and clears it. FakeMainFrame installs itself as the main frame and records what pages ask of it.
 * FrameFixture joins the two in a fixed order: globals, fresh data, prepare, frame, school state,
 * install. It undoes them in reverse. DeliveredChanges and ModelRows turn event delivery and model
 * contents into plain values that a test can compare.
 */
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"

#include <QStackedWidget>
#include <QVBoxLayout>

TempRunDirectory::TempRunDirectory()
{
    // Notices an earlier test left undelivered reach no window of this one.
    DeliverChanges();
    // Test files need no costly key derivation.
    MdbDatabase::SetKeyDerivationRounds(64);
    // Every later step here follows this call, so each sees the new temporary folder rather than
    // whatever an earlier test left set.
    SetRunDirectory(m_dir.path());
    if (!EnsureRunDirectory())
        qWarning("could not create the run directory %s", qPrintable(m_dir.path()));
    LoadSettings();
}

TempRunDirectory::~TempRunDirectory()
{
    // The databases and the book-issue store close before the directory is unlocked and cleared.
    // m_dir's own destructor runs after this body and then removes the folder itself.
    CloseDatabases();
    BookIssueStore().Close();
    UnlockRunDirectory();
    SetRunDirectory(QString());
}

QString TempRunDirectory::file(const QString &relative) const
{
    return RunPath(relative);
}

bool TempRunDirectory::writeFreshData() const
{
    return WriteFreshDataSet();
}

FakeMainFrame::FakeMainFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    // One empty placeholder page per layout slot, so Page and ShowPage have a widget at each of
    // the twelve indices.
    for (int i = 0; i < int(m_layouts.size()); ++i)
        m_pages->addWidget(new QWidget);
    SetTheMainFrame(this);
}

FakeMainFrame::~FakeMainFrame()
{
    // Clears the global only while it still points here, so destroying an older frame does not
    // unset a newer one.
    if (TheMainFrame() == this)
        SetTheMainFrame(nullptr);
}

QWidget *FakeMainFrame::Page(int index) const
{
    return m_pages->widget(index);
}

int FakeMainFrame::CurrentPage() const
{
    return m_pages->currentIndex();
}

void FakeMainFrame::ShowPage(int page)
{
    m_pages->setCurrentIndex(page);
}

void FakeMainFrame::ResetToHomePage()
{
    // As the main window does, less its greeting.
    printEnabled = false;
    m_homeNote.clear();
    emit Events().ReturnedHome();
    checkedSalaryTable = 0;
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    ShowPage(MainPage::Home);
}

void FakeMainFrame::EnablePrintAndUncheckSalaryTables()
{
    printEnabled = true;
    checkedSalaryTable = 0;
}

void FakeMainFrame::SetStatusText(int part, const QString &text)
{
    // Indices outside the four status parts are dropped silently, and StatusText answers an empty
    // string for them.
    if (part >= 0 && part < int(m_status.size()))
        m_status[part] = text;
}

QString FakeMainFrame::StatusText(int part) const
{
    return part >= 0 && part < int(m_status.size()) ? m_status[part] : QString();
}

void FakeMainFrame::SetPageLayout(int page, std::function<void(int)> layout)
{
    // Out-of-range pages are ignored. The frame only stores the layout.
    if (page >= 0 && page < int(m_layouts.size()))
        m_layouts[page] = std::move(layout);
}

FrameFixture::FrameFixture(const char *what, const std::function<bool()> &prepare,
                           const std::function<void(MainFrame *)> &install)
{
    InitializeGlobals();
    // Short-circuit order: prepare runs only after the fresh data set is written, and either
    // failure aborts the whole run through qFatal naming `what`.
    if (!run.writeFreshData() || !prepare())
        qFatal("%s could not be set up", what);
    main = std::make_unique<FakeMainFrame>();
    main->resize(1024, 768);
    // School name and full rights are set after the frame exists but before install, so the pages
    // that install builds see them.
    State().SchoolName = QStringLiteral("阳光幼儿园");
    SetRightsString(QStringLiteral("1111"));
    install(main.get());
}

FrameFixture::~FrameFixture()
{
    // The frame goes first, while globals and rights still exist. The members messages and run are
    // then destroyed after this body, in reverse declaration order.
    main.reset();
    SetRightsString(QString());
    FreeGlobals();
}

DataChanges DeliveredChanges(const std::function<void()> &write)
{
    DeliverChanges(); // what was written before is not this change's
    DataChanges delivered;
    // The listener is the connection's context object. The connection ends when the listener
    // leaves scope at return, so later deliveries never write into the dead local `delivered`.
    QObject listener;
    QObject::connect(&Events(), &DataEvents::Changed, &listener,
                     [&](const DataChanges &changes) { delivered += changes; });
    write();
    DeliverChanges();
    return delivered;
}

QList<QVariantList> ModelRows(const RecordListModel &model)
{
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        // Cell 0 of each row is the record key, so every row holds columnCount() + 1 entries.
        QVariantList cells{model.Key(r)};
        for (int c = 0; c < model.columnCount(); ++c)
            cells.append(model.Text(r, c));
        rows.append(cells);
    }
    return rows;
}
