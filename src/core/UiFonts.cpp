/*
 * Maps Windows Chinese font names onto installed faces and sets the application's default font;
 * install builds its Song list from songFace, whose choice is made once and then kept.
 */
#include "UiFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace UiFonts {

QString songFace()
{
    // Computed on the first call only; when none of the candidates is installed, the fallback name
    // is still returned and Qt's substitution decides what is drawn.
    static const QString face = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* candidate :
            { "AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC" }) {
            if (families.contains(QLatin1String(candidate)))
                return QString::fromLatin1(candidate);
        }
        return QStringLiteral("Noto Serif CJK SC");
    }();
    return face;
}

void install()
{
    const QStringList serif { songFace(), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC") };
    const QStringList sans { QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Serif CJK SC") };
    for (const char* name : { "宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "仿宋_GB2312",
             "FangSong", "楷体", "楷体_GB2312", "KaiTi" })
        QFont::insertSubstitutions(QString::fromUtf8(name), serif);
    for (const char* name : { "黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "MS Sans Serif" })
        QFont::insertSubstitutions(QString::fromUtf8(name), sans);

    const QStringList families = QFontDatabase::families();
    // The first installed sans face becomes the application font at 10 points; when none is
    // installed, the default font stays.
    for (const QString& family : sans) {
        if (families.contains(family)) {
            QFont font(family);
            font.setPointSize(10);
            QGuiApplication::setFont(font);
            break;
        }
    }
}

} // namespace UiFonts
