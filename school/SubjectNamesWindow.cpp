/*
 * A dialog for editing the subject names of one class or, with the "all classes" box ticked, of
 * every class at once. A class combo picks the class and SubjectCount line edits show its names.
 * m_loaded keeps the names as they were loaded, so RefreshFromStore and saving can combine edits
 * made here with changes stored elsewhere. OpenSubjectNamesWindow has to call
 * OnSubjectNamesCreated before ExecModal: it fills the combo and the boxes and reports whether any
 * class exists. Change notices for classes and subjects call RefreshFromStore.
 */
#include "SubjectNamesWindow.h"

#include "SchoolSettingsWindow.h"
#include "core/ClassSettings.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

SubjectNamesWindow::SubjectNamesWindow(QWidget *owner) : QDialog(owner)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("SubjectNamesWindow"));
    setWindowTitle(QStringLiteral("设置修改科目名称"));

    科目班级名组合框 = new QComboBox(this);
    科目班级名组合框->setObjectName(QStringLiteral("科目班级名组合框"));
    科目班级名组合框->setMinimumWidth(140);
    选择框1 = new QCheckBox(QStringLiteral("所有班级使用统一的科目"), this);
    选择框1->setObjectName(QStringLiteral("选择框1"));
    标签1 = new QLabel(this);
    标签1->setObjectName(QStringLiteral("标签1"));
    标签1->setTextFormat(Qt::PlainText);
    标签1->setAlignment(Qt::AlignCenter);
    QFont bannerFont = 标签1->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.3);
    bannerFont.setBold(true);
    标签1->setFont(bannerFont);

    auto *boxes = new QGridLayout;
    for (int i = 0; i < SubjectCount; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("科目编辑框%1").arg(i + 1));
        LimitGbkInput(edit, SubjectNameMaxBytes);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(62);
        // The first box is left out because LoadSubjectNames selects its text itself.
        if (i > 0)
            edit->installEventFilter(this);
        科目编辑框[size_t(i)] = edit;
        auto *caption = new QLabel(QStringLiteral("科目%1").arg(i + 1), this);
        caption->setAlignment(Qt::AlignCenter);
        boxes->addWidget(caption, 0, i);
        boxes->addWidget(edit, 1, i);
    }
    保存按钮 = new QPushButton(QStringLiteral("保 存"), this);
    保存按钮->setObjectName(QStringLiteral("保存按钮"));
    退出按钮 = new QPushButton(QStringLiteral("退 出"), this);
    退出按钮->setObjectName(QStringLiteral("退出按钮"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请选择班级"), this));
    top->addWidget(科目班级名组合框);
    top->addSpacing(20);
    top->addWidget(选择框1);
    top->addStretch();

    auto *help = new QVBoxLayout;
    for (const QString &text :
         {QStringLiteral("如果您是首次使用本系统："),
          QStringLiteral(
              "    1、请先勾选“所有班级使用统一的科目”然后输入本校大部分班级使用的科目，按“保存”钮保存数据。"),
          QStringLiteral(
              "    2、取消勾选“所有班级使用统一的科目”然后根据需要选择修改的班级修改科目数据并按“保存”钮保存数据。")}) {
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        help->addWidget(label);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(保存按钮);
    buttons->addWidget(退出按钮);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(help, 1);
    bottom->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(标签1);
    outer->addLayout(boxes);
    outer->addLayout(bottom);
    // The client area is 235 pixels high.
    setFixedSize(720, 235);

    // activated fires on every pick, including a pick of the class already shown, which
    // OnSubjectNamesClassChosen handles as a refresh.
    connect(科目班级名组合框, &QComboBox::activated, this, &SubjectNamesWindow::OnSubjectNamesClassChosen);
    connect(选择框1, &QCheckBox::clicked, this, &SubjectNamesWindow::OnSubjectNamesAllClassesClicked);
    connect(保存按钮, &QPushButton::clicked, this, &SubjectNamesWindow::OnSubjectNamesSaveClicked);
    connect(退出按钮, &QPushButton::clicked, this, &SubjectNamesWindow::OnSubjectNamesExitClicked);
    RefreshOnChange(this, {DataKind::Classes, DataKind::Subjects}, [this](const DataChanges &) { RefreshFromStore(); });
}

// The destructor runs whichever way the window closes.
SubjectNamesWindow::~SubjectNamesWindow()
{
    // Back to the score sheet when the main window shows it.
    if (MainFrameShowsPage({4})) {
        if (QWidget *sheet = MainFrameWidget()->findChild<QWidget *>(QStringLiteral("成绩表格")))
            sheet->setFocus();
    }
}

ReadResult SubjectNamesWindow::OnSubjectNamesCreated()
{
    const LoadedClasses classes = LoadClassCombo(科目班级名组合框);
    // With no class, the result (failed or empty) goes back to OpenSubjectNamesWindow, which
    // reports it and does not run the window.
    if (!classes.Any())
        return classes.result;
    LoadSubjectNames();
    // Each opening starts in per-class mode with the combo enabled.
    选择框1->setChecked(false);
    科目班级名组合框->setEnabled(true);
    ShowClassBanner();
    return ReadResult::Rows;
}

void SubjectNamesWindow::ShowClassBanner()
{
    标签1->setText(QStringLiteral("设置修改") + 科目班级名组合框->currentText() + QStringLiteral("的课程科目"));
}

QStringList SubjectNamesWindow::ShownNames() const
{
    QStringList names;
    for (const QLineEdit *edit : 科目编辑框)
        names.append(edit->text()); // as typed: not trimmed, empty names stored empty
    return names;
}

void SubjectNamesWindow::ShowNames(const QStringList &names)
{
    for (int i = 0; i < SubjectCount; ++i) {
        // Only boxes whose text differs are set, so an unchanged box keeps its cursor and
        // selection; names.value returns an empty string past the list's end, so a short list
        // blanks the remaining boxes.
        if (科目编辑框[size_t(i)]->text() != names.value(i))
            科目编辑框[size_t(i)]->setText(names.value(i));
    }
}

void SubjectNamesWindow::LoadSubjectNames()
{
    // The class the boxes belong to; saving writes to this class, not to the combo's current text.
    m_loadedClass = 科目班级名组合框->currentText();
    const std::optional<QStringList> read = ReadSubjectNames(m_loadedClass);
    if (!read)
        ShowReadFailed(this);
    // After a failed read the boxes are empty and nothing counts as typed
    // over a stored name: a save reads the names again first.
    const QStringList names = read.value_or(QStringList(SubjectCount, QString()));
    // m_loaded is reset to what was read, which becomes the base for later merges.
    m_loaded.Load(TextValues(names));
    ShowNames(names);
    科目编辑框[0]->setFocus();
    科目编辑框[0]->selectAll();
}

void SubjectNamesWindow::OnSubjectNamesClassChosen()
{
    ShowClassBanner();
    // The class already shown keeps what was typed in its boxes.
    if (科目班级名组合框->currentText() == m_loadedClass)
        RefreshFromStore();
    else
        LoadSubjectNames();
}

void SubjectNamesWindow::RefreshFromStore()
{
    if (!ReloadClassComboKeepingShown(科目班级名组合框)) {
        // The class shown is gone: the boxes show the class now chosen.
        if (!选择框1->isChecked())
            ShowClassBanner();
        m_loadedClass = 科目班级名组合框->currentText();
        LoadSubjectNames();
        return;
    }
    // A failed read keeps what the boxes show.
    if (const std::optional<QStringList> stored = ReadSubjectNames(m_loadedClass))
        ShowNames(ValueTexts(m_loaded.Refresh(TextValues(ShownNames()), TextValues(*stored))));
}

void SubjectNamesWindow::OnSubjectNamesAllClassesClicked()
{
    // The boxes keep what they hold either way.
    if (选择框1->isChecked()) {
        科目班级名组合框->setEnabled(false);
        标签1->setText(QStringLiteral("设置修改本校所有班级的课程科目"));
    } else {
        科目班级名组合框->setEnabled(true);
        ShowClassBanner();
    }
}

void SubjectNamesWindow::OnSubjectNamesSaveClicked()
{
    QStringList names = ShownNames();
    // In all-classes mode the shown names are written as they are, without the comparison with
    // stored names that per-class saving does.
    if (选择框1->isChecked()) {
        if (SaveSubjectNamesForAllClasses(names))
            ShowMessage(QStringLiteral("当前的课程科目已保存到本校所有班级中！"), {}, MessageIcon::None,
                        MessageButtons::Ok, this);
        else
            ShowMessage(QStringLiteral("设置修改科目失败！"), QStringLiteral("错误"), MessageIcon::None,
                        MessageButtons::Ok, this);
        return;
    }
    // Only the names typed here are written; a name changed elsewhere since
    // the class was loaded stays unless the user changed it too and agrees.
    const QString className = m_loadedClass;
    const std::optional<QStringList> read = ReadSubjectNames(className);
    if (!read) {
        // Without the stored names the names not typed here would be
        // written over with empty texts.
        ShowReadFailed(this);
        return;
    }
    QStringList stored = *read;
    // A stored list shorter than SubjectCount is padded with empty names, so the index writes
    // below stay in range.
    while (stored.size() < SubjectCount)
        stored.append(QString());
    QStringList captions;
    for (int i = 1; i <= SubjectCount; ++i)
        captions.append(QStringLiteral("科目%1").arg(i));
    // Given the loaded, typed and stored names, FieldsToWrite returns the indices to write, with
    // the captions used to name the subjects; an empty result means nothing is written.
    const QVector<int> fields = FieldsToWrite(m_loaded, TextValues(names), TextValues(stored), captions, this);
    if (fields.isEmpty()) {
        ReportNothingSaved(this);
        return;
    }
    // Only the chosen indices take the typed names; every other entry keeps its stored value.
    for (int i : fields)
        stored[i] = names.value(i);
    if (SaveSubjectNames(className, stored)) {
        // After a successful write the written list becomes the new base, and the boxes show it,
        // including names changed elsewhere that were not typed here.
        m_loaded.Load(TextValues(stored));
        ShowNames(stored);
        ShowMessage(className + QStringLiteral("的课程科目数据已保存！"), {}, MessageIcon::None, MessageButtons::Ok,
                    this);
    } else
        ShowMessage(QStringLiteral("设置修改科目失败！"), QStringLiteral("错误"), MessageIcon::None, MessageButtons::Ok,
                    this);
}

void SubjectNamesWindow::OnSubjectNamesExitClicked()
{
    close();
}

bool SubjectNamesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // 科目编辑框2 .. 科目编辑框10 select their whole text when they get the
    // focus, also by a mouse click (hence after the click is handled).
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void OpenSubjectNamesWindow(QWidget *owner)
{
    SubjectNamesWindow window(owner);
    // OnSubjectNamesCreated has to run before the window is shown, because it fills the combo and
    // decides whether the window opens at all.
    switch (window.OnSubjectNamesCreated()) {
    case ReadResult::Rows: break;
    case ReadResult::Failed: ShowClassReadFailed(owner); return;
    case ReadResult::Empty:
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行系统设置!"), QStringLiteral("提示"), MessageIcon::None,
                    MessageButtons::Ok, owner);
        // When this is reached from the settings window, that window is already open, so
        // OpenSchoolSettingsWindow raises it instead of opening another, provided the
        // administrator right check passes.
        OpenSchoolSettingsWindow(owner);
        return;
    }
    ExecModal(&window);
}
