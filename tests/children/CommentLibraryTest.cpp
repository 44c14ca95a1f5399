/*
 * Tests the comment library: the seeded phrase and example rows of the two libraries, the length
 * and character rules for phrase text, adding, updating and deleting entries, the list and detail
 * forms of example text, composing a term comment from phrases, and saving comments to a child's
 * record. Every test that touches the database builds its own ChildFixture and expects the seeded
 * contents, which is why the first added row is numbered 409. The pure text helpers run without a
 * fixture.
 */
#include "children/CommentLibrary.h"
#include "ChildFixture.h"
#include "common/TestRegistry.h"
#include "platform/Gbk.h"

#include <QRandomGenerator>
#include <QTest>

class CommentLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    // One row per library and category. The categories are the seven phrase categories from
    // PhraseCategoryName(1..7) followed by ExampleKinds(). Both count lists are read by category
    // position, so they need at least as many entries as there are categories.
    void freshLibraryHoldsTheSeedRows_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("rows");
        // Expected row counts in category order. They add up to 225 for the first library and 183
        // for the second, which together make the 408 seed rows counted in
        // freshLibraryIsNumberedOneTo408.
        const QList<int> primary{20, 20, 20, 20, 20, 17, 18, 30, 30, 30};
        const QList<int> middle{20, 20, 15, 17, 17, 17, 17, 20, 20, 20};
        QStringList categories;
        for (int i = 1; i <= 7; ++i)
            categories.append(PhraseCategoryName(i));
        categories += ExampleKinds();
        for (int i = 0; i < categories.size(); ++i) {
            QTest::addRow("小学 %s", qPrintable(categories.at(i)))
                << QStringLiteral("小学评语库") << categories.at(i) << primary.at(i);
            QTest::addRow("中学 %s", qPrintable(categories.at(i)))
                << QStringLiteral("中学评语库") << categories.at(i) << middle.at(i);
        }
    }
    // A category is told apart as phrases or examples by its name. Phrase rows carry 内容 and leave
    // 范例 empty; example rows do the opposite. Every text must be GBK and distinct within its
    // category: removeDuplicates must leave the count unchanged.
    void freshLibraryHoldsTheSeedRows()
    {
        QFETCH(QString, library);
        QFETCH(QString, category);
        QFETCH(int, rows);
        ChildFixture f;
        bool ok = false;
        const QVector<CommentLibraryEntry> entries = ReadCommentLibrary(library, category, &ok);
        QVERIFY(ok);
        QCOMPARE(entries.size(), rows);
        const bool example = category.endsWith(QStringLiteral("范例"));
        QStringList texts;
        for (const CommentLibraryEntry &e : entries) {
            if (example) {
                QVERIFY(e.内容.isEmpty());
                // GBK stores a Chinese character in two bytes, so more than 70 bytes means more
                // than 35 characters of Chinese text.
                QVERIFY(GbkByteLength(e.范例) > 70); // a few sentences each
                QVERIFY(!e.范例.startsWith(u' '));
                texts.append(e.范例);
            } else {
                QVERIFY(IsValidPhraseText(e.内容));
                QVERIFY(e.范例.isEmpty());
                texts.append(e.内容);
            }
            QVERIFY(IsGbkText(texts.last()));
        }
        texts.removeDuplicates();
        QCOMPARE(texts.size(), rows);
    }

    // With a count of 408, a minimum of 1 and a maximum of 408, the numbers leave no gap if they
    // are distinct.
    void freshLibraryIsNumberedOneTo408()
    {
        ChildFixture f;
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 评语表")), 408);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT min(编号) FROM 评语表")), 1);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT max(编号) FROM 评语表")), 408);
        // Texts are stored as GBK bytes, empty ones as zero bytes.
        const RecordSet rs = SchoolDatabase().QueryRecordSet(QStringLiteral(
            "SELECT 范例, typeof(范例) FROM 评语表 WHERE 类别 = '优等生评语范例' ORDER BY 编号 LIMIT 1"));
        // Column 2 is typeof(范例). "blob" shows the text went in as bytes, not as an SQLite text
        // value, so it must be read with ReadBytes and decoded with GbkDecode.
        QCOMPARE(rs.ReadText(2), QStringLiteral("blob"));
        QCOMPARE(GbkDecode(rs.ReadBytes(QStringLiteral("范例"))).left(1), QStringLiteral("你"));
        // Empty example fields are zero-length blobs, so no row may hold NULL.
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 评语表 WHERE 范例 IS NULL")), 0);
        QCOMPARE(CommentLibrarySeedRows().size(), 408);
    }

    // The limit is 100 GBK bytes. 100 ASCII letters fit and 101 do not. 50 Chinese characters are
    // exactly 100 bytes; one more ASCII letter makes 101. Empty text is refused too.
    void phraseTextLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("100 ascii") << QString(100, u'a') << true;
        QTest::newRow("101 ascii") << QString(101, u'a') << false;
        QTest::newRow("50 hanzi") << QString(50, u'好') << true;
        QTest::newRow("50 hanzi and a letter") << QString(50, u'好') + u'a' << false;
        // What the one-line GBK boxes refuse.
        QTest::newRow("line break") << QStringLiteral("甲\n乙") << false;
        QTest::newRow("control character") << QStringLiteral("乙\x01丙") << false;
        QTest::newRow("outside GBK") << QStringLiteral("丙😀丁") << false;
        QTest::newRow("Hangul") << QStringLiteral("丁한") << false;
    }
    void phraseTextLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidPhraseText(text), valid);
    }

    // AddPhrase returns something testable as a bool whose entry holds the new placeholder text.
    // Two adds to the same category give two rows, 409 and 410, rather than reusing the first
    // placeholder.
    void addedPhrasesAreDistinctRows()
    {
        ChildFixture f;
        const auto first = AddPhrase(QStringLiteral("小学评语库"), QStringLiteral("分类3"));
        const auto second = AddPhrase(QStringLiteral("小学评语库"), QStringLiteral("分类3"));
        QVERIFY(first && second);
        QCOMPARE(first->内容, NewPhrasePlaceholder());
        QCOMPARE(first->编号, 409);
        QCOMPARE(second->编号, 410); // the new row, not the older placeholder
        QVERIFY(UpdatePhrase(second->编号, QStringLiteral("你很棒。")));
        const QVector<CommentLibraryEntry> rows =
            ReadCommentLibrary(QStringLiteral("小学评语库"), QStringLiteral("分类3"));
        // The category held 20 seed rows, so the two additions make 22. They read back last, in
        // number order.
        QCOMPARE(rows.size(), 22);
        QCOMPARE(rows.at(20).内容, NewPhrasePlaceholder());
        QCOMPARE(rows.at(21).内容, QStringLiteral("你很棒。"));
        // Updating or deleting a number that no row has returns false. The second delete fails
        // because the row is already gone.
        QVERIFY(!UpdatePhrase(999, QStringLiteral("x")));
        QVERIFY(DeleteCommentLibraryEntry(first->编号));
        QVERIFY(!DeleteCommentLibraryEntry(first->编号));
    }

    // AddExample drops leading half-width and full-width spaces and stores line breaks as \r\n.
    // ExampleDetailText turns the stored form back for editing: a four-space indent and \n breaks.
    // Every example kind starts with 20 seed rows, so one addition makes 21.
    void examplesAreStoredWithoutLeadingBlanks()
    {
        ChildFixture f;
        const QString library = QStringLiteral("中学评语库");
        const QString kind = QStringLiteral("后进生评语范例");
        QVERIFY(AddExample(library, kind, QStringLiteral("    　你很努力。\n继续加油！")));
        QVector<CommentLibraryEntry> rows = ReadCommentLibrary(library, kind);
        QCOMPARE(rows.size(), 21);
        const CommentLibraryEntry added = rows.last();
        QCOMPARE(added.范例, QStringLiteral("你很努力。\r\n继续加油！"));
        QCOMPARE(ExampleDetailText(added.范例), QStringLiteral("    你很努力。\n继续加油！"));
        // The detail form, indent included, is passed to UpdateExample, and the stored value comes
        // back without the indent. So updating strips leading blanks as adding does.
        QVERIFY(UpdateExample(added.编号, ExampleDetailText(QStringLiteral("改过的范例。"))));
        QCOMPARE(ReadCommentLibraryEntry(added.编号)->范例, QStringLiteral("改过的范例。"));
        QVERIFY(AddExample(library, kind, QString())); // an empty example is kept as such
        QCOMPARE(ReadCommentLibrary(library, kind).last().范例, QString());
        // Deleting checks the library too.
        QVERIFY(!DeleteCommentLibraryEntry(added.编号, QStringLiteral("小学评语库")));
        QVERIFY(DeleteCommentLibraryEntry(added.编号, library));
        QVERIFY(!ReadCommentLibraryEntry(added.编号));
    }

    // ExampleListText keeps as much of the text as fits in 70 GBK bytes. 40 characters (80 bytes)
    // become 35 (70 bytes). After a one-byte "a", only 34 fit (69 bytes), since a 35th would make
    // 71.
    void exampleListTextIsCutAtSeventyBytes()
    {
        const QString text = QString(40, u'好');
        QCOMPARE(ExampleListText(text), QString(35, u'好'));
        QCOMPARE(ExampleListText(QStringLiteral("a") + text), QStringLiteral("a") + QString(34, u'好'));
        QCOMPARE(ExampleListText(QStringLiteral("短")), QStringLiteral("短"));
    }

    // AppendPhrase starts an empty text with a four-space indent and otherwise appends with no
    // separator. AppendDatedTermComment writes a dated heading, a blank line and the text.
    void composedTexts()
    {
        QCOMPARE(AppendPhrase(QString(), QStringLiteral("甲。")), QStringLiteral("    甲。"));
        QCOMPARE(AppendPhrase(QStringLiteral("    甲。"), QStringLiteral("乙。")), QStringLiteral("    甲。乙。"));
        const QDate day(2024, 1, 15);
        QCOMPARE(AppendDatedTermComment(QString(), QStringLiteral("abc"), day),
                 QStringLiteral("2024年1月15日录入的评语：\n\nabc"));
        const QString once = AppendDatedTermComment(QString(), QStringLiteral("abc"), day);
        // Appending the same comment again does not skip it: the result is the earlier text, a
        // blank line, then a second dated block.
        QCOMPARE(AppendDatedTermComment(once, QStringLiteral("abc"), day), once + QStringLiteral("\n\n") + once);
    }

    // Category 3 is emptied first to show that RandomTermComment skips a category with no phrases.
    // The seeded generator makes the five rounds repeatable.
    void randomCommentTakesOnePhrasePerCategory()
    {
        ChildFixture f;
        const QString library = QStringLiteral("中学评语库");
        ChildFixture::Exec(QStringLiteral("DELETE FROM 评语表 WHERE 库别 = ? AND 类别 = '分类3'"), {library});
        QRandomGenerator random(7);
        for (int round = 0; round < 5; ++round) {
            const QString comment = RandomTermComment(library, random);
            QVERIFY(comment.startsWith(QStringLiteral("    ")));
            // After the indent, the comment is consumed one phrase per category in order 1 to 7.
            // Each category must match a prefix unless it is empty. Any leftover text fails the
            // check.
            QString rest = comment.mid(4);
            for (int category = 1; category <= 7; ++category) {
                const QVector<CommentLibraryEntry> phrases = ReadCommentLibrary(library, PhraseCategoryName(category));
                bool found = phrases.isEmpty();
                for (const CommentLibraryEntry &p : phrases) {
                    if (rest.startsWith(p.内容)) {
                        rest = rest.mid(p.内容.size());
                        found = true;
                        break;
                    }
                }
                QVERIFY2(found, qPrintable(comment));
            }
            QVERIFY(rest.isEmpty());
        }
    }

    // Two children share a name and class but not a number. Saving under number 6 must leave
    // number 5 untouched, so the record is found by number.
    void commentsAreSavedByChildNumber()
    {
        ChildFixture f;
        ChildFixture::AddChild(ChildFixture::Child(5, QStringLiteral("李丽"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(6, QStringLiteral("李丽"), QStringLiteral("大一班")));
        QVERIFY(SaveChildComments(6, QStringLiteral("    好孩子。\n第二行"), QStringLiteral("综合")));
        const RecordSet rs =
            SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 本学期评语, 综合评语 FROM 学籍表 WHERE 学号 = 6"));
        // Comments are stored as GBK bytes with \n turned into \r\n.
        QCOMPARE(rs.ReadBytes(QStringLiteral("本学期评语")), GbkEncode(QStringLiteral("    好孩子。\r\n第二行")));
        QCOMPARE(rs.ReadBytes(QStringLiteral("综合评语")), GbkEncode(QStringLiteral("综合")));
        QCOMPARE(LoadChild(ChildTable::AtSchool, 5)->本学期评语, QString());
        // A child number with no record makes the save return false.
        QVERIFY(!SaveChildComments(99, QStringLiteral("x"), QStringLiteral("y")));
    }
};

KG_TEST(CommentLibraryTest)
#include "CommentLibraryTest.moc"
