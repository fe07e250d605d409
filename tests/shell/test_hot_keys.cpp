#include <QTest>

#include "shell/hot_keys.h"
#include "shell/key_names.h"

using namespace corvalle;

namespace {

// Grants every key but those listed, and records what is registered.
class ScriptedGrabber : public HotKeyGrabber {
public:
    bool grab(int id, HotKeyCode code) override
    {
        if (refused.contains(code))
            return false;
        grabbed.append({id, code});
        return true;
    }
    void ungrabAll() override
    {
        grabbed.clear();
        ++ungrabs;
    }

    QList<HotKeyCode> refused;
    QList<QPair<int, HotKeyCode>> grabbed;
    int ungrabs = 0;
};

QList<HotKeyCode> codesOf(const QList<HotKeyEntry>& entries)
{
    QList<HotKeyCode> codes;
    for (const HotKeyEntry& entry : entries)
        codes.append(entry.id);
    return codes;
}

} // namespace

class TestHotKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyNameTableHasEveryKey();
    void parseKey_data();
    void parseKey();
    void mouseKeys();
    void addHotKeyKeepsCodeOrderWithoutRepeats();
    void keysAreRegisteredOnlyOnceActive();
    void refusedKeysAreKeptApart();
    void pressesWaitInOrder();
    void killForgetsEverything();
};

void TestHotKeys::keyNameTableHasEveryKey()
{
    const QList<KeyName>& table = keyNameTable();
    QCOMPARE(table.size(), 92);
    const auto codeOf = [&](const QString& name) {
        for (const KeyName& entry : table) {
            if (entry.name == name)
                return int(entry.virtualKey);
        }
        return -1;
    };
    QCOMPARE(codeOf("A"), 65);
    QCOMPARE(codeOf("Z"), 90);
    QCOMPARE(codeOf("0"), 48);
    QCOMPARE(codeOf("9"), 57);
    QCOMPARE(codeOf("F12"), 123);
    QCOMPARE(codeOf("Pad0"), 96);
    QCOMPARE(codeOf("Pad9"), 105);
    QCOMPARE(codeOf("MouseRight2"), 6);
    QCOMPARE(codeOf("Slash"), 111);
}

void TestHotKeys::parseKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");

    QTest::newRow("WinU") << "WinU" << 2133;
    QTest::newRow("Ctrl-F5") << "Ctrl-F5" << 512 + 116;
    QTest::newRow("Ctrl+F5 is Shift too") << "Ctrl+F5" << 512 + 1024 + 116;
    QTest::newRow("ctrlaltdel") << "ctrlaltdel" << 512 + 256 + 46;
    QTest::newRow("F1KEY") << "F1KEY" << 112;
    QTest::newRow("KEYA") << "KEYA" << 65;
    QTest::newRow("KEY only once") << "KEYKEYA" << 0;
    QTest::newRow("Shift alone") << "Shift" << 1024;
    QTest::newRow("signs") << "^%*+Home" << 512 + 256 + 2048 + 1024 + 36;
    QTest::newRow("minus only separates") << "-Esc" << 27;
    QTest::newRow("sign twice counts once") << "++A" << 1024 + 65;
    QTest::newRow("letter case") << "wInU" << 2133;
    QTest::newRow("trailing blanks") << "Alt-Tab   " << 256 + 9;
    QTest::newRow("leading blank") << " Tab" << 0;
    QTest::newRow("Shift word") << "ShiftPad5" << 1024 + 101;
    QTest::newRow("word taken by its first letters") << "Ship" << 1024; // all 5 skipped
    QTest::newRow("longest name wins back to front") << "MouseLeft2" << 5;
    QTest::newRow("digit") << "Ctrl7" << 512 + 55;
    QTest::newRow("unknown") << "Hyper" << 0;
    QTest::newRow("unknown after modifier") << "WinQQ" << 2048;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
}

void TestHotKeys::parseKey()
{
    QFETCH(QString, name);
    QTEST(int(corvalle::parseKey(name)), "code");
}

void TestHotKeys::mouseKeys()
{
    for (const char* name : {"Mouse", "MouseLeft", "MouseRight", "MouseCenter", "MouseLeft2",
                             "MouseRight2", "MouseCenter2", "CtrlMouseLeft"})
        QVERIFY2(isMouseKey(corvalle::parseKey(name)), name);
    for (const char* name : {"A", "Bs", "Tab", "WinU", "Enter"})
        QVERIFY2(!isMouseKey(corvalle::parseKey(name)), name);
}

void TestHotKeys::addHotKeyKeepsCodeOrderWithoutRepeats()
{
    ScriptedGrabber grabber;
    HotKeys keys(grabber);
    keys.addHotKey("WinU");
    keys.addHotKey("Ctrl-F5");
    keys.addHotKey("*u"); // the same key by another name
    keys.addHotKey("Nothing");
    keys.addHotKey("Alt-Tab");
    QCOMPARE(codesOf(keys.keys()), (QList<HotKeyCode>{256 + 9, 512 + 116, 2133}));
    QCOMPARE(keys.keys().last().key, QStringLiteral("WinU"));

    keys.addHotKey(QString(40, QLatin1Char('-')) + "Pause");
    QCOMPARE(keys.keys().first().key.size(), 32);
}

void TestHotKeys::keysAreRegisteredOnlyOnceActive()
{
    ScriptedGrabber grabber;
    HotKeys keys(grabber);
    keys.addHotKey("WinU");
    QVERIFY(grabber.grabbed.isEmpty());
    QVERIFY(!keys.keysRegistered());

    keys.activate();
    QVERIFY(keys.active());
    QVERIFY(keys.keysRegistered());
    QCOMPARE(grabber.grabbed, (QList<QPair<int, HotKeyCode>>{{1, 2133}}));

    // A new key renumbers the list: all are registered again under their positions.
    keys.addHotKey("Ctrl-F5");
    QCOMPARE(grabber.grabbed, (QList<QPair<int, HotKeyCode>>{{1, 628}, {2, 2133}}));
    QCOMPARE(grabber.ungrabs, 1);
    keys.addHotKey("Bogus");
    QCOMPARE(grabber.ungrabs, 1);
}

void TestHotKeys::refusedKeysAreKeptApart()
{
    ScriptedGrabber grabber;
    grabber.refused = {2133};
    HotKeys keys(grabber);
    keys.addHotKey("WinU");
    keys.activate();
    QCOMPARE(codesOf(keys.failedKeys()), QList<HotKeyCode>{2133});
    QVERIFY(keys.keysRegistered());

    // Each pass starts its list afresh.
    grabber.refused = {628};
    keys.addHotKey("Ctrl-F5");
    QCOMPARE(codesOf(keys.failedKeys()), QList<HotKeyCode>{628});
    QCOMPARE(grabber.grabbed, (QList<QPair<int, HotKeyCode>>{{2, 2133}}));

    // Without global hot keys every key is refused, and nothing else happens.
    RefusingGrabber none;
    HotKeys without(none);
    without.addHotKey("WinU");
    without.addHotKey("Shift");
    without.activate();
    QCOMPARE(codesOf(without.failedKeys()), (QList<HotKeyCode>{1024, 2133}));
}

void TestHotKeys::pressesWaitInOrder()
{
    ScriptedGrabber grabber;
    HotKeys keys(grabber);
    keys.addHotKey("WinU");
    keys.addHotKey("Ctrl-F5");
    keys.activate();
    keys.pressed(2, {});
    keys.pressed(7, QStringLiteral("5570560"));
    keys.pressed(1, {});
    QCOMPARE(keys.pressedKeys().size(), 3);

    HotKeyEntry first = keys.takePressed();
    QCOMPARE(first.id, 2133);
    QCOMPARE(first.key, QStringLiteral("WinU"));
    HotKeyEntry unknown = keys.takePressed();
    QCOMPARE(unknown.id, 0);
    QCOMPARE(unknown.key, QStringLiteral("5570560"));
    QCOMPARE(keys.takePressed().id, 628);
    QCOMPARE(keys.takePressed().id, 0);
}

void TestHotKeys::killForgetsEverything()
{
    ScriptedGrabber grabber;
    HotKeys keys(grabber);
    keys.addHotKey("WinU");
    keys.activate();
    keys.pressed(1, {});
    keys.kill();
    QVERIFY(grabber.grabbed.isEmpty());
    QVERIFY(!keys.active());
    QVERIFY(!keys.keysRegistered());
    QVERIFY(keys.keys().isEmpty());
    QVERIFY(keys.pressedKeys().isEmpty());

    // Not active any more, a key asked for is kept but not registered.
    keys.addHotKey("WinU");
    QVERIFY(grabber.grabbed.isEmpty());
}

QTEST_GUILESS_MAIN(TestHotKeys)
#include "test_hot_keys.moc"
