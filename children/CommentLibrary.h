#pragma once
// The comment library (评语表) and the children's two comments without any
// window: the seed rows of a fresh school database, the phrases and
// examples of a library, and the texts that the comment entry composes.
#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class QRandomGenerator;

// One row of 评语表: a phrase (类别 "分类1" .. "分类7", text in 内容) or an
// example (类别 one of ExampleKinds(), text as GBK bytes in 范例).
struct CommentLibraryEntry
{
    qint64 编号 = 0;
    QString 库别, 类别, 内容;
    QString 范例; // decoded, line breaks as stored
};

// "小学评语库", "中学评语库".
QStringList CommentLibraries();
// "分类1" .. "分类7" for category 1 .. 7.
QString PhraseCategoryName(int category);
// "优等生评语范例", "中等生评语范例", "后进生评语范例".
QStringList ExampleKinds();

// The 408 rows of a fresh comment library in their fixed order (编号 1 ..
// 408), read from the program's resources.
QVector<CommentLibraryEntry> CommentLibrarySeedRows();
// Fills 评语表 of the fresh school database `file` with the seed rows in one
// transaction; false when the file cannot be opened or a row is refused.
[[nodiscard]] bool WriteCommentLibrarySeed(const QString &file, const QString &password, QString *cause = nullptr);
// Hands WriteCommentLibrarySeed to the data store, which runs it on every
// fresh school database.
void RegisterCommentLibrarySeed();

// The rows of `library` and `category` (a phrase category or an example
// kind) in database order; `ok` is false when the query failed.
QVector<CommentLibraryEntry> ReadCommentLibrary(const QString &library, const QString &category, bool *ok = nullptr);
// The row numbered `number`, if it exists.
std::optional<CommentLibraryEntry> ReadCommentLibraryEntry(qint64 number);

// Most GBK bytes of a phrase.
constexpr int PhraseMaxBytes = 100;
// The text a new phrase carries until it is edited.
QString NewPhrasePlaceholder();
// True for a phrase text of 1 .. 100 GBK bytes that a one-line GBK box
// takes: no line break, no control character, nothing outside GBK.
bool IsValidPhraseText(const QString &text);
// Inserts a placeholder phrase and returns the new row; nothing on failure.
std::optional<CommentLibraryEntry> AddPhrase(const QString &library, const QString &category);
// Sets 内容 of phrase `number`; false unless exactly that row changed.
[[nodiscard]] bool UpdatePhrase(qint64 number, const QString &text);
// Deletes row `number` (phrase or example) of `library`, any library when
// `library` is empty; false unless exactly one row went.
[[nodiscard]] bool DeleteCommentLibraryEntry(qint64 number, const QString &library = {});

// `text` without leading half-width and full-width blanks.
QString WithoutLeadingBlanks(const QString &text);
// Inserts an example (text stored without leading blanks); false on failure.
[[nodiscard]] bool AddExample(const QString &library, const QString &kind, const QString &text);
// Sets 范例 of row `number` (text stored without leading blanks); false
// unless exactly that row changed.
[[nodiscard]] bool UpdateExample(qint64 number, const QString &text);
// The text of an example-list row: the first 70 GBK bytes, whole characters.
QString ExampleListText(const QString &example);
// The detail box's text: four blanks, then the example.
QString ExampleDetailText(const QString &example);

// The term comment after a phrase is taken: four blanks before the first
// phrase, later phrases follow directly.
QString AppendPhrase(const QString &termComment, const QString &phrase);
// A term comment of one randomly drawn phrase of each category 1 .. 7 of
// `library`; empty categories are skipped.
QString RandomTermComment(const QString &library, QRandomGenerator &random);
// The overall comment after the term comment is added to it under `date`.
QString AppendDatedTermComment(const QString &overall, const QString &term, const QDate &date);

// Writes both comments (shown texts, LF line breaks) of the 学籍表 row of
// `number` as GBK bytes; false unless exactly that row changed.
[[nodiscard]] bool SaveChildComments(qint64 number, const QString &termComment, const QString &overallComment);
