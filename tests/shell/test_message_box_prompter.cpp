#include <bit>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "shell/message_box_prompter.h"

using namespace corvalle;

Q_DECLARE_METATYPE(corvalle::PromptIcon)
Q_DECLARE_METATYPE(corvalle::PromptButton)
Q_DECLARE_METATYPE(QMessageBox::Icon)

class TestMessageBoxPrompter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersWithTheButtonChosen_data();
    void answersWithTheButtonChosen();
    void everyButtonHasAnAccessKey_data();
    void everyButtonHasAnAccessKey();
};

void TestMessageBoxPrompter::answersWithTheButtonChosen_data()
{
    QTest::addColumn<PromptIcon>("icon");
    QTest::addColumn<unsigned>("buttons");
    QTest::addColumn<PromptButton>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<QMessageBox::Icon>("boxIcon");
    QTest::addColumn<PromptButton>("answer");

    QTest::newRow("OK message, Return") << PromptIcon::Information << unsigned(Ok) << Ok
                                        << int(Qt::Key_Return) << QMessageBox::Information << Ok;
    QTest::newRow("OK message, Escape") << PromptIcon::Error << unsigned(Ok) << Ok
                                        << int(Qt::Key_Escape) << QMessageBox::Critical << Ok;
    QTest::newRow("question, Return takes the default No")
        << PromptIcon::Question << unsigned(Yes | No) << No << int(Qt::Key_Return)
        << QMessageBox::Question << No;
    QTest::newRow("question, Return takes the default Yes")
        << PromptIcon::Question << unsigned(Yes | No) << Yes << int(Qt::Key_Return)
        << QMessageBox::Question << Yes;
    QTest::newRow("question, Escape is No") << PromptIcon::Question << unsigned(Yes | No) << Yes
                                            << int(Qt::Key_Escape) << QMessageBox::Question << No;
    QTest::newRow("three buttons, Escape is Cancel")
        << PromptIcon::Warning << unsigned(Yes | No | Cancel) << Yes << int(Qt::Key_Escape)
        << QMessageBox::Warning << Cancel;
    QTest::newRow("Yes, No, Ignore, default Ignore")
        << PromptIcon::Warning << unsigned(Yes | No | Ignore) << Ignore << int(Qt::Key_Return)
        << QMessageBox::Warning << Ignore;
    QTest::newRow("Retry or Cancel, Escape")
        << PromptIcon::None << unsigned(Retry | Cancel) << Retry << int(Qt::Key_Escape)
        << QMessageBox::NoIcon << Cancel;
    QTest::newRow("Abort, Retry, Ignore, default Abort")
        << PromptIcon::Error << unsigned(Abort | Retry | Ignore) << Abort << int(Qt::Key_Return)
        << QMessageBox::Critical << Abort;
}

void TestMessageBoxPrompter::answersWithTheButtonChosen()
{
    QFETCH(PromptIcon, icon);
    QFETCH(unsigned, buttons);
    QFETCH(PromptButton, defaultButton);
    QFETCH(int, key);
    QFETCH(QMessageBox::Icon, boxIcon);
    QFETCH(PromptButton, answer);

    QString caption;
    QString text;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        buttonCount = int(box->buttons().size());
        QTest::keyClick(box, Qt::Key(key));
    });

    MessageBoxPrompter prompter;
    const PromptButton chosen = prompter.ask(
        {QStringLiteral("Caption"), QStringLiteral("Some text."), icon, buttons, defaultButton});

    QCOMPARE(chosen, answer);
    QCOMPARE(caption, QStringLiteral("Caption"));
    QCOMPARE(text, QStringLiteral("Some text."));
    QCOMPARE(shownIcon, boxIcon);
    QCOMPARE(buttonCount, std::popcount(buttons));
}

// Every button can be pressed by its access key, as Yes and No can.
void TestMessageBoxPrompter::everyButtonHasAnAccessKey_data()
{
    QTest::addColumn<PromptButton>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("Ignore") << Ignore << "&Ignore" << int(Qt::Key_I);
    QTest::newRow("Retry") << Retry << "&Retry" << int(Qt::Key_R);
    QTest::newRow("Abort") << Abort << "&Abort" << int(Qt::Key_A);
}

void TestMessageBoxPrompter::everyButtonHasAnAccessKey()
{
    QFETCH(PromptButton, button);
    QFETCH(QString, text);
    QFETCH(int, key);

    QStringList texts;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        // A message box takes a button's access key with or without Alt.
        QTest::keyClick(box, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 2000);
        if (box->isVisible())
            box->reject(); // a failed check must not hang the test
    });
    MessageBoxPrompter prompter;
    const PromptButton chosen =
        prompter.ask({QStringLiteral("Question"), QStringLiteral("Go on?"), PromptIcon::Question,
                      unsigned(Yes | No | button), No});
    QCOMPARE(chosen, button);
    QVERIFY2(texts.contains(text), qPrintable(texts.join(' ')));
}

QTEST_MAIN(TestMessageBoxPrompter)
#include "test_message_box_prompter.moc"
