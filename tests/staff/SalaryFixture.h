#pragma once
// A school for the salary tests: fresh data files (five empty tables),
// config.ini with its defaults, a main window with the salary page, all
// rights and a recorder that answers every message box.
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/Configuration.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/FileCipher.h"
#include "staff/SalaryPage.h"
#include "staff/SalaryTable.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

struct SalaryFixture : FrameFixture
{
    SalaryFixture()
        : FrameFixture(
            "salary fixture",
            [] {
                WriteDefaultConfigIfMissing();
                return true;
            },
            InstallSalaryPage)
    {}

    SalaryPage *page() const { return TheSalaryPage(); }
    SalaryGrid *grid() const { return page()->工资表格; }
    Sheet &sheet() const { return page()->SalarySheet(); }

    QByteArray fileBytes(int table) const
    {
        QFile file(run.file(SalaryTableFile(table)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The table as its file holds it now.
    Sheet fileSheet(int table) const
    {
        Sheet sheet;
        if (!ReadSalaryTableFile(SalaryTableFile(table), sheet))
            qWarning("salary table %d does not open", table);
        return sheet;
    }

    // Types `text` into the cell at (row, column) as a user does: the first
    // character opens the cell's editor, the rest goes into it (as an input
    // method would put it), and Return ends the edit.
    void typeInto(int row, int column, const QString &text) const
    {
        grid()->SetTableCursor(row, column);
        grid()->setFocus();
        QTest::sendKeyEvent(QTest::Press, grid(), Qt::Key_A, text.left(1), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, grid(), Qt::Key_A, text.left(1), Qt::NoModifier);
        grid()->Editor()->insert(text.mid(1));
        QTest::keyClick(grid()->Editor(), Qt::Key_Return);
    }

    // Adds a teacher with a name and item amounts (columns 2 ..) through the
    // page's button and the keyboard. Rows are inserted at the cursor, which
    // is put on the first teacher row, so the teacher added last is row 2.
    void addTeacher(const QString &name, const QStringList &amounts = {}) const
    {
        grid()->SetTableCursor(2, 1);
        QTest::mouseClick(page()->插入一行钮, Qt::LeftButton);
        if (!name.isEmpty())
            typeInto(2, 1, name);
        for (int i = 0; i < amounts.size(); ++i)
            if (!amounts.at(i).isEmpty())
                typeInto(2, 2 + i, amounts.at(i));
    }

    QStringList rowTexts(const Sheet &sheet, int row) const
    {
        QStringList texts;
        for (int column = 1; column <= 9; ++column)
            texts.append(sheet.GetCellText(row, column));
        return texts;
    }
};
