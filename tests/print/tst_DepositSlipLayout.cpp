/*
 * Checks the deposit slip, which prints the same whatever the mode, style or pre-printed flag. The
 * tests cover its text positions, sizes and font, its one frame rectangle at two scales, the
 * column written one character per line from the twelfth entry, and a title taken from stored
 * settings. SlipFixture fills the twelve entries in the order the slip reads them, and
 * verifyPlaced checks each placed text given in mm.
 */
#include "LayoutFixture.h"
#include "SettingKeys.h"

class tst_DepositSlipLayout : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void frame();
    void verticalText_data();
    void verticalText();
    void sameOnEveryFormAndStyle();
    void storedTitleAndNotice();
};

namespace {

// A deposit print job: mode 3, the slip's twelve entries.
struct SlipFixture : LayoutFixture {
    SlipFixture()
    {
        state.iPrintMode = 3;
        state.PrintStyle = 2; // the slip whatever the style
        state.sFontName = QStringLiteral("楷体"); // never used: the slip prints in 宋体
        // Replaces the fixture's default content, so the twelve entries below are the whole list.
        state.cContent = ReceiptContent();
        // The entries are read in this order: NO. number, 住院号 value, cash, cheque, two names, room
        // and bed, remark, capitals, the two signers, and the twelfth, which is written down the
        // right-hand column.
        for (const char* entry : { "Y0801", "ZY2008015", "500.00", "300.00", "张小明", "张大明",
                 "3-12", "无", "捌佰元整", "王会计", "李出纳", "住院押金" })
            state.cContent.append(QString::fromUtf8(entry));
    }
};

} // namespace

void tst_DepositSlipLayout::positions_data()
{
    QTest::addColumn<Placed>("placed");
    const char* song = "宋体";
    addPlaced("  医 院 住 院 部 按 金 凭 据 ", 25, 0, 14, song);
    addPlaced("住院号:ZY2008015", 0, 9, 10, song);
    addPlaced("(不作报销）", 50, 9, 10, song);
    addPlaced("NO.Y0801", 90, 9, 10, song);
    addPlaced("日期:_____________________________", 5, 19, 10, song);
    // The date is the day of printing, written out with year, month and day.
    addPlaced("2008年03月15日", 15, 19, 10, song);
    addPlaced("现金:______________", 58, 19, 10, song);
    addPlaced("500.00", 70, 19, 10, song);
    addPlaced("支票:______________", 85, 19, 10, song);
    addPlaced("300.00", 100, 19, 10, song);
    addPlaced("姓名:_________  _______", 5, 32, 10, song);
    addPlaced("张小明", 15, 32, 10, song);
    addPlaced("张大明", 38, 32, 10, song);
    addPlaced("房床号:_____________", 58, 32, 10, song);
    addPlaced("3-12", 70, 32, 10, song);
    addPlaced("备注:_____________", 85, 32, 10, song);
    addPlaced("无", 100, 32, 10, song);
    addPlaced("交来：________________________________________________", 15, 45, 10, song);
    addPlaced("捌佰元整", 25, 45, 10, song);
    addPlaced("制票人：", 15, 58, 10, song);
    addPlaced("王会计", 35, 58, 10, song);
    addPlaced("收款人：", 75, 58, 10, song);
    addPlaced("李出纳", 95, 58, 10, song);
    // Only the first character of the twelfth entry appears here, at the frame's top, 14 mm.
    addPlaced("住", 136, 14, 10, song);
}

void tst_DepositSlipLayout::positions()
{
    QFETCH(Placed, placed);
    SlipFixture f;
    f.draw();
    verifyPlaced(f, placed);
}

void tst_DepositSlipLayout::frame()
{
    for (double scale : { 1.0, 0.5 }) {
        SlipFixture f;
        f.state.sngScale = scale;
        f.draw();
        QCOMPARE(f.surface.lines.size(), 1);
        const auto& frame = f.surface.lines.first();
        QVERIFY(frame.rectangle);
        QCOMPARE(frame.width, scale == 1.0 ? 2 : 1); // 2 × the scale, rounded
        QCOMPARE_TWIPS(frame.x1, f.x(0));
        QCOMPARE_TWIPS(frame.y1, f.y(14));
        QCOMPARE_TWIPS(frame.x2, f.x(132));
        QCOMPARE_TWIPS(frame.y2, f.y(69));
        // The 7-point notice line at the foot.
        bool notice = false;
        // Looks for one text at 7 points times the scale, placed at 0, 74 mm.
        for (const auto& t : f.surface.texts)
            notice
                |= t.size == 7 * scale && qAbs(t.x - f.x(0)) < 1e-3 && qAbs(t.y - f.y(74)) < 1e-3;
        QVERIFY(notice);
    }
}

void tst_DepositSlipLayout::verticalText_data()
{
    QTest::addColumn<QString>("entry12");
    QTest::newRow("empty") << QString();
    QTest::newRow("four characters") << QStringLiteral("住院押金");
}

void tst_DepositSlipLayout::verticalText()
{
    QFETCH(QString, entry12);
    SlipFixture f;
    ReceiptContent content;
    // Rebuilds the list from at(1) to at(11) and appends the row's value, so that value is the
    // twelfth entry.
    for (int i = 1; i <= 11; ++i)
        content.append(*f.state.cContent.at(i));
    content.append(entry12);
    f.state.cContent = content;
    f.draw();
    QList<double> column;
    for (const auto& t : f.surface.texts) {
        if (qAbs(t.x - f.x(136)) < 1e-3)
            column << t.y;
    }
    // There is one text per character, and none at all for an empty entry.
    QCOMPARE(column.size(), entry12.size());
    // One character a line, each two heights of "A" (10 points: one em on the recording
    // surface, 200 twips) below the one before.
    for (int k = 0; k < column.size(); ++k) {
        QCOMPARE_TWIPS(column.at(k), f.y(14) + k * 2 * 200.0);
        QVERIFY(f.textAt(entry12.mid(k, 1), 136, f.toMmY(column.at(k))));
    }
}

void tst_DepositSlipLayout::sameOnEveryFormAndStyle()
{
    SlipFixture plain;
    plain.draw();
    // Neither the mode, the style nor the pre-printed flag may change the texts or the single
    // frame.
    for (int mode : { 0, 3, 7 }) {
        for (int style : { 0, 2, 9, 14 }) {
            SlipFixture f;
            f.state.iPrintMode = mode;
            f.state.PrintStyle = qint16(style);
            f.state.bTaoDa = true; // the slip has no pre-printed variant
            f.draw();
            QCOMPARE(f.surface.printedTexts(), plain.surface.printedTexts());
            QCOMPARE(f.surface.lines.size(), 1);
        }
    }
    // The fixture's 楷体 font name is ignored: every text is 宋体.
    for (const auto& t : plain.surface.texts)
        QCOMPARE(t.font, QStringLiteral("宋体"));
}

void tst_DepositSlipLayout::storedTitleAndNotice()
{
    SlipFixture f;
    // A title stored under the receiptTitle key for 押金单 takes the printed title's place at 25, 0
    // mm.
    SettingKeys::receiptTitle(QStringLiteral("押金单"))
        .write(f.settings, QStringLiteral("县医院住院押金收据"));
    // With bSale set, the 7-point notice line is left out.
    f.state.bSale = true;
    f.draw();
    QVERIFY(f.textAt(QStringLiteral("县医院住院押金收据"), 25, 0));
    for (const auto& t : f.surface.texts)
        QVERIFY(t.size != 7); // no notice line
}

QTEST_GUILESS_MAIN(tst_DepositSlipLayout)
#include "tst_DepositSlipLayout.moc"
