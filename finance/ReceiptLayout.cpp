/*
 * Builds the receipt as plain data, with no drawing. BuildReceiptSheet fills a ReceiptSheet with
 * row heights, column widths, merged blocks, the ruled block, formats and texts. It uses
 * ReceiptDigitCells to spread each fee over the eight place columns. formatAt and blockAt let a
 * reader ask about one cell at a time. CurrentReceiptInput gathers the input from the child, the
 * class fees, the fee names file and the settings.
 */
#include "ReceiptLayout.h"

#include "CapitalMoney.h"
#include "ClassFees.h"
#include "FeeNamesFile.h"
#include "core/Settings.h"
#include "platform/DateText.h"

namespace {

constexpr int kTitleRow = 0;
constexpr int kPeriodRow = 1;
constexpr int kReceivedRow = 2;
constexpr int kClassRow = 3;
constexpr int kHeadingRow = 4;
constexpr int kPlaceRow = 5;
// The four fee rows are 6 to 9, so the total row follows at 10.
constexpr int kFirstFeeRow = 6;
constexpr int kTotalRow = 10;
constexpr int kCapitalRow = 11;
constexpr int kHandlerRow = 12;

constexpr int kLastColumn = kReceiptColumns - 1;
// The columns split as 摘要 0-5, the place columns 6-13 and 备注 14-19.
constexpr int kSummaryColumns = 6; // 摘要: columns 0-5
constexpr int kRemarkColumn = 14;  // 备注: columns 14-19
constexpr int kRemarkColumns = 6;
// 13 - 6 + 1 = 8 place columns.
constexpr int kPlaceColumns = kReceiptLastPlaceColumn - kReceiptFirstPlaceColumn + 1;

// One row spanning all 20 columns.
ReceiptBlock WholeRow(int row)
{
    return {row, 0, 1, kReceiptColumns};
}

} // namespace

// Searches from the end, so the format appended last wins. For example, cell (10, 8) is covered
// both by the heading-to-total block (Centre) and by the total's place block (Right), which is
// appended later, so it gets Right. A cell no format covers gets a default format: size 0, Left
// and no font name.
ReceiptFormat ReceiptSheet::formatAt(int row, int column) const
{
    for (auto it = formats.crbegin(); it != formats.crend(); ++it) {
        if (it->block.contains(row, column))
            return *it;
    }
    return {};
}

// The merges built here never overlap, so the first block that holds the cell is the only one.
ReceiptBlock ReceiptSheet::blockAt(int row, int column) const
{
    for (const ReceiptBlock &b : merges) {
        if (b.contains(row, column))
            return b;
    }
    return {row, column, 1, 1};
}

QVector<QPair<int, QString>> ReceiptDigitCells(qint64 amount)
{
    // Nine or more digits would need more than the eight place columns, and negatives have no
    // digits to place.
    if (amount < 0 || amount > 99999999)
        return {};
    // Pads to two digits: 5 becomes "05", filling 十 and 个.
    QString digits = QString::number(amount);
    if (digits.size() < 2)
        digits.prepend(u'0');
    QVector<QPair<int, QString>> cells;
    // For 1234, firstColumn = 13 - 4 + 1 = 10, so ￥ goes in column 9. For 12345678, firstColumn is
    // 6 and there is no column left for ￥.
    const int firstColumn = kReceiptLastPlaceColumn - int(digits.size()) + 1;
    if (firstColumn > kReceiptFirstPlaceColumn)
        cells.append({firstColumn - 1, QStringLiteral("￥")});
    for (int i = 0; i < digits.size(); ++i)
        cells.append({firstColumn + i, QString(digits.at(i))});
    return cells;
}

ReceiptSheet BuildReceiptSheet(const ReceiptInput &input)
{
    ReceiptSheet sheet;
    // Heights and widths are in 0.1 mm. There are 13 rows of 10 mm, with the title row at 14 mm,
    // and 20 columns of 9 mm make the grid 180 mm wide.
    sheet.rowHeights = QVector<int>(kReceiptRows, 100);
    sheet.rowHeights[kTitleRow] = 140;
    sheet.columnWidths = QVector<int>(kReceiptColumns, 90);

    // Merged blocks. 摘要 and 备注 head the two heading rows together; 金额
    // heads the eight place columns of row 5.
    for (int row : {kTitleRow, kPeriodRow, kReceivedRow, kClassRow})
        sheet.merges.append(WholeRow(row));
    // 摘要 and 备注 span rows 4 and 5. 金额 covers only row 4, so row 5 keeps one cell per place letter.
    sheet.merges.append({kHeadingRow, 0, 2, kSummaryColumns});
    sheet.merges.append({kHeadingRow, kRemarkColumn, 2, kRemarkColumns});
    sheet.merges.append({kHeadingRow, kReceiptFirstPlaceColumn, 1, kPlaceColumns});
    for (int row = kFirstFeeRow; row < kFirstFeeRow + 4; ++row) {
        sheet.merges.append({row, 0, 1, kSummaryColumns});
        sheet.merges.append({row, kRemarkColumn, 1, kRemarkColumns});
    }
    sheet.merges.append({kTotalRow, 0, 1, kSummaryColumns});
    sheet.merges.append({kTotalRow, kReceiptFirstPlaceColumn, 1, kPlaceColumns});
    sheet.merges.append({kTotalRow, kRemarkColumn, 1, kRemarkColumns});
    sheet.merges.append(WholeRow(kCapitalRow));
    sheet.merges.append(WholeRow(kHandlerRow));

    // Rows 4 to 10: 10 - 4 + 1 = 7 rows.
    sheet.ruled = {kHeadingRow, 0, kTotalRow - kHeadingRow + 1, kReceiptColumns};

    // Fonts and alignments.
    sheet.formats.append({WholeRow(kTitleRow), 24, ReceiptAlign::Centre, QStringLiteral("黑体")});
    sheet.formats.append({WholeRow(kPeriodRow), 18, ReceiptAlign::Centre, {}});
    // Spans rows 2 and 3, the received line and the class line.
    sheet.formats.append({{kReceivedRow, 0, 2, kReceiptColumns}, 18, ReceiptAlign::Left, {}});
    sheet.formats.append(
        {{kHeadingRow, 0, kTotalRow - kHeadingRow + 1, kReceiptColumns}, 19, ReceiptAlign::Centre, {}});
    // Appended after the centred block, so the total's figure is right-aligned.
    sheet.formats.append({{kTotalRow, kReceiptFirstPlaceColumn, 1, kPlaceColumns}, 19, ReceiptAlign::Right, {}});
    sheet.formats.append({WholeRow(kCapitalRow), 19, ReceiptAlign::Left, {}});
    sheet.formats.append({WholeRow(kHandlerRow), 19, ReceiptAlign::Right, {}});

    // QMap::insert replaces, so a later put to the same cell would overwrite an earlier one.
    auto put = [&sheet](int row, int column, const QString &text) { sheet.texts.insert({row, column}, text); };

    // Fixed texts.
    put(kTitleRow, 0, QStringLiteral("松禾县星芽乐苑收款收据"));
    put(kHeadingRow, 0, QStringLiteral("摘要"));
    put(kHeadingRow, kReceiptFirstPlaceColumn, QStringLiteral("金额"));
    put(kHeadingRow, kRemarkColumn, QStringLiteral("备注"));
    const QString places = QStringLiteral("千百十万千百十个");
    // Takes one character per place column, from 千 at column 6 to 个 at column 13.
    for (int i = 0; i < kPlaceColumns; ++i)
        put(kPlaceRow, kReceiptFirstPlaceColumn + i, places.mid(i, 1));
    put(kTotalRow, 0, QStringLiteral("合计"));
    put(kHandlerRow, 0, QStringLiteral("经手人：") + input.handlerName);

    // The child.
    put(kPeriodRow, 0, input.entryDate + QStringLiteral(" 至 ") + input.paidUpDate);
    put(kReceivedRow, 0,
        QStringLiteral("兹收到 ") + input.childName + QString(22, u' ') + QStringLiteral("交来下列款项此据"));
    put(kClassRow, 0, QStringLiteral("班次： ") + input.className);

    // The four fee rows, then the total in figures and in capital text.
    for (int item = 0; item < 4; ++item) {
        const int row = kFirstFeeRow + item;
        // value() gives an empty name when the fee names list is shorter than four, for example
        // when it is empty.
        put(row, 0, input.feeNames.value(item));
        // An out-of-range fee gives no cells, so its row shows only the name.
        for (const auto &[column, text] : ReceiptDigitCells(input.fees[item]))
            put(row, column, text);
    }
    // The total is written whole into the merged place block rather than digit by digit, so it
    // appears even beyond eight digits.
    put(kTotalRow, kReceiptFirstPlaceColumn, QString::number(input.total) + u'元');
    put(kCapitalRow, 0, QStringLiteral("共计人民币（大写）：") + CapitalMoneyTextOfYuan(input.total));
    return sheet;
}

ReceiptInput CurrentReceiptInput(const QString &childName, const QString &className,
                                 const std::optional<QDate> &entryDate, const std::optional<QDate> &paidUpDate,
                                 const ClassFees &fees)
{
    ReceiptInput input;
    input.childName = childName;
    input.className = className;
    input.entryDate = DateText(entryDate);
    input.paidUpDate = DateText(paidUpDate);
    input.fees = fees.Amounts;
    input.total = fees.Total();
    // The fee names are read here, on every call, and are not cached.
    input.feeNames = ReadFeeNames();
    input.handlerName = Settings().ReceiptHandlerName;
    return input;
}
