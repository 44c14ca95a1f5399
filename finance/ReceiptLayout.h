#pragma once
// The receipt as data: a 13 x 20 grid (rows and columns from 0) with its
// merged blocks, fonts, alignments and texts, built from the fee amounts, the
// fee names and the child's details. The receipt window puts it on a sheet.
#include <QDate>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

constexpr int kReceiptRows = 13;
constexpr int kReceiptColumns = 20;
// The eight place columns 千 百 十 万 千 百 十 个 (ten millions .. units).
constexpr int kReceiptFirstPlaceColumn = 6;
constexpr int kReceiptLastPlaceColumn = 13;

enum class ReceiptAlign { Left, Centre, Right };

struct ReceiptBlock
{
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    bool contains(int r, int c) const { return r >= row && r < row + rows && c >= column && c < column + columns; }
    bool operator==(const ReceiptBlock &) const = default;
};

// A font and alignment given to a block; later entries win over earlier ones.
struct ReceiptFormat
{
    ReceiptBlock block;
    int pointSize = 0;
    ReceiptAlign align = ReceiptAlign::Left;
    QString fontName; // empty: the grid's default font
};

struct ReceiptSheet
{
    QVector<int> rowHeights;   // 0.1 mm, one per row
    QVector<int> columnWidths; // 0.1 mm, one per column
    QVector<ReceiptBlock> merges;
    QVector<ReceiptFormat> formats;
    ReceiptBlock ruled;                   // the block drawn with every line (rows 4 to 10)
    QMap<QPair<int, int>, QString> texts; // (row, column) -> text

    QString text(int row, int column) const { return texts.value({row, column}); }
    // The format in force for a cell (the last one that covers it).
    ReceiptFormat formatAt(int row, int column) const;
    // The merged block that holds a cell; a 1 x 1 block when none does.
    ReceiptBlock blockAt(int row, int column) const;
};

struct ReceiptInput
{
    QString childName;
    QString className;
    QString entryDate; // date-only texts
    QString paidUpDate;
    std::array<qint64, 4> fees{}; // 学费, 管理费, 伙食费, 保教费 in whole yuan
    qint64 total = 0;
    QStringList feeNames; // 名称1 .. 名称4 of the fee names file
    QString handlerName;
};

// The digit cells of one fee row: (column, text) for an amount from 0 to
// 99999999. The units digit stands under 个, the tens under 十 (two digits at
// least, so 5 reads 0 5), higher places only up to the leading digit, and
// "￥" in the column before the first digit while there is one. An amount
// the eight columns cannot hold gives no cells.
QVector<QPair<int, QString>> ReceiptDigitCells(qint64 amount);

// The whole receipt.
ReceiptSheet BuildReceiptSheet(const ReceiptInput &input);

struct ClassFees;
// The receipt's input as the child edit window shows it: the fee amounts and
// total of the child's class, the names of the fee names file (empty when it
// is missing) and the handler name of the settings.
ReceiptInput CurrentReceiptInput(const QString &childName, const QString &className,
                                 const std::optional<QDate> &entryDate, const std::optional<QDate> &paidUpDate,
                                 const ClassFees &fees);
