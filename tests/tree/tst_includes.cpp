#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Every source folder is one library; a file may include only its own
// folder's headers and those of the libraries its library depends on. The
// compiler cannot hold that line (every library sees all of src), so this
// test reads the includes. A library built without widgets must also link
// none: nothing it links may be a library with widgets, Qt's widget or
// printing modules, CUPS or the display's library. CMake writes what each
// library links; this test reads that too.
namespace {

struct Layer
{
    bool widgets = true;
    QStringList depends;
};

using Layers = QHash<QString, Layer>;

Layers readLayers(const QString& text)
{
    Layers layers;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        Layer layer;
        layer.widgets = parts.value(1) != QLatin1String("no-widgets");
        layer.depends = parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        layers.insert(parts.value(0), layer);
    }
    return layers;
}

// The library itself and all it reaches through its dependencies.
QSet<QString> reachable(const Layers& layers, const QString& name)
{
    QSet<QString> seen { name };
    QStringList next { name };
    while (!next.isEmpty()) {
        for (const QString& dep : layers.value(next.takeFirst()).depends) {
            if (!seen.contains(dep)) {
                seen.insert(dep);
                next << dep;
            }
        }
    }
    return seen;
}

struct Include
{
    QString path; // as written, without the quotes or brackets
    bool quoted = false;
};

QList<Include> includesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"), QRegularExpression::MultilineOption);
    QList<Include> found;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found.append({ m.captured(2), m.captured(1) == QLatin1String("\"") });
    }
    return found;
}

// A library's folder and every folder under it.
QStringList sourcesOf(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Qt's widget module headers by name ("QWidget", "qlabel.h").
QSet<QString> widgetHeaders(const QString& qtWidgetsDir)
{
    const QStringList names = QDir(qtWidgetsDir).entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

bool isWidgetHeader(const Include& include, const QSet<QString>& qtWidgets)
{
    if (include.quoted)
        return false;
    QString name = include.path;
    if (name.startsWith(QLatin1String("QtWidgets/")))
        return true;
    return qtWidgets.contains(name);
}

class Checker
{
public:
    Checker(const QString& sourceDir, const Layers& layers, const QSet<QString>& qtWidgets)
        : m_sourceDir(sourceDir)
        , m_layers(layers)
        , m_qtWidgets(qtWidgets)
    {
    }

    // One line per include that breaks its library's rules.
    QStringList problems(const QString& library)
    {
        QStringList found;
        const QSet<QString> allowed = reachable(m_layers, library);
        const bool widgets = m_layers.value(library).widgets;
        for (const QString& file : sourcesOf(m_sourceDir + QLatin1Char('/') + library)) {
            const QString shown = library + file.mid(m_sourceDir.size() + 1 + library.size());
            for (const Include& include : includesOf(file)) {
                const QString folder = include.path.section(QLatin1Char('/'), 0, 0);
                if (include.quoted && include.path.contains(QLatin1Char('/')) && !allowed.contains(folder))
                    found << QStringLiteral("%1 includes %2: %3 is not among its dependencies")
                                 .arg(shown, include.path, folder);
                if (!widgets && bringsWidgets(include))
                    found << QStringLiteral("%1 includes %2, which brings a widget").arg(shown, include.path);
            }
        }
        return found;
    }

private:
    // A Qt widget header, or a header of ours that includes one on the way.
    bool bringsWidgets(const Include& include)
    {
        if (isWidgetHeader(include, m_qtWidgets))
            return true;
        if (!include.quoted)
            return false;
        const QString file = m_sourceDir + QLatin1Char('/') + include.path;
        if (auto it = m_widgetBearing.constFind(file); it != m_widgetBearing.constEnd())
            return *it;
        m_widgetBearing.insert(file, false); // an include cycle ends here
        bool brings = false;
        for (const Include& inner : includesOf(file))
            brings = brings || bringsWidgets(inner);
        m_widgetBearing.insert(file, brings);
        return brings;
    }

    QString m_sourceDir;
    Layers m_layers;
    QSet<QString> m_qtWidgets;
    QHash<QString, bool> m_widgetBearing;
};

// What each library links, "gps_name: item;item", as CMake wrote it.
using Links = QHash<QString, QStringList>;

Links readLinks(const QString& text)
{
    Links links;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QStringLiteral(": "), 0, 0).trimmed();
        const QString items = line.section(QStringLiteral(": "), 1);
        links.insert(name.mid(4), items.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    return links;
}

// The modules that bring widgets, printing or the display.
bool isDesktopModule(const QString& item)
{
    return item.contains(QLatin1String("Widgets")) || item == QLatin1String("Qt6::PrintSupport")
        || item.startsWith(QLatin1String("Cups::"))
        || item.contains(QLatin1String("XCB"), Qt::CaseInsensitive) || item.contains(QLatin1String("X11"));
}

// One line per link of a library built without widgets that breaks that.
QStringList linkProblems(const Layers& layers, const Links& links, const QString& library)
{
    QStringList found;
    if (layers.value(library).widgets)
        return found;
    static const QStringList flagsOnly { QStringLiteral("gps_common"), QStringLiteral("gps_strict_strings") };
    for (const QString& item : links.value(library)) {
        if (isDesktopModule(item)) {
            found << QStringLiteral("%1 links %2").arg(library, item);
        } else if (item.startsWith(QLatin1String("gps_")) && !flagsOnly.contains(item)) {
            const QString other = item.mid(4);
            if (!layers.contains(other))
                found << QStringLiteral("%1 links %2, which is no library of the layers").arg(library, item);
            else if (layers.value(other).widgets)
                found << QStringLiteral("%1 links %2, a library with widgets").arg(library, item);
        }
    }
    return found;
}

Links projectLinks()
{
    QFile f(QStringLiteral(GPS_LINKS_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readLinks(QString::fromUtf8(f.readAll()));
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

Layers projectLayers()
{
    QFile f(QStringLiteral(GPS_LAYERS_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readLayers(QString::fromUtf8(f.readAll()));
}

} // namespace

class TestIncludes : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderIsALibrary()
    {
        const Layers layers = projectLayers();
        QVERIFY2(layers.size() >= 6, "the library list was not written by the build");
        for (const QString& folder :
            QDir(QStringLiteral(GPS_SOURCE_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY2(layers.contains(folder), qPrintable(folder + QStringLiteral(" is no library")));
    }

    void includesFollowTheDependencies_data()
    {
        QTest::addColumn<QString>("library");
        const Layers layers = projectLayers();
        QStringList names = layers.keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void includesFollowTheDependencies()
    {
        QFETCH(QString, library);
        Checker checker(QStringLiteral(GPS_SOURCE_DIR), projectLayers(),
            widgetHeaders(QStringLiteral(GPS_QT_WIDGETS_DIR)));
        const QStringList problems = checker.problems(library);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Everything but the window is plain: the commands run without it.
    void onlyTheWindowHasWidgets()
    {
        const Layers layers = projectLayers();
        for (const char* name : { "core", "guia", "cadastro", "slip", "cli" }) {
            const QString library = QString::fromLatin1(name);
            QVERIFY2(layers.contains(library), name);
            QVERIFY2(!layers.value(library).widgets, name);
            QVERIFY2(!reachable(layers, library).contains(QStringLiteral("gui")), name);
        }
    }

    void linksFollowTheLayers_data()
    {
        QTest::addColumn<QString>("library");
        const Layers layers = projectLayers();
        QStringList names = layers.keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void linksFollowTheLayers()
    {
        QFETCH(QString, library);
        const Links links = projectLinks();
        QVERIFY2(links.contains(library), "the links were not written by the build");
        QVERIFY2(links.value(library).contains(QStringLiteral("gps_common")), "the links were not read");
        const QStringList problems = linkProblems(projectLayers(), links, library);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The link check itself, on a made-up set of libraries with one wrong
    // edge of each kind.
    void linkCheckerFindsEachFault()
    {
        const Layers layers = readLayers(QStringLiteral(
            "low no-widgets \nwin widgets low\nmid no-widgets low\nbad no-widgets low\nworse no-widgets\n"));
        const Links links = readLinks(QStringLiteral("gps_low: gps_common;Qt6::Core;gps_strict_strings\n"
                                                     "gps_win: gps_common;gps_low;Qt6::Widgets;Cups::Cups\n"
                                                     "gps_mid: gps_common;gps_low;Qt6::Gui;Qt6::Svg\n"
                                                     "gps_bad: gps_common;gps_low;gps_win\n"
                                                     "gps_worse: gps_common;Qt6::PrintSupport;PkgConfig::XCB;"
                                                     "gps_unknown\n"));
        QVERIFY(linkProblems(layers, links, QStringLiteral("low")).isEmpty());
        QVERIFY(linkProblems(layers, links, QStringLiteral("win")).isEmpty());
        QVERIFY(linkProblems(layers, links, QStringLiteral("mid")).isEmpty());
        QCOMPARE(linkProblems(layers, links, QStringLiteral("bad")),
            QStringList { QStringLiteral("bad links gps_win, a library with widgets") });
        QCOMPARE(linkProblems(layers, links, QStringLiteral("worse")),
            (QStringList { QStringLiteral("worse links Qt6::PrintSupport"),
                QStringLiteral("worse links PkgConfig::XCB"),
                QStringLiteral("worse links gps_unknown, which is no library of the layers") }));
    }

    // The checker itself, on a small tree with one fault of each kind.
    void checkerFindsEachFault()
    {
        QTemporaryDir dir;
        const QString src = dir.path();
        QVERIFY(writeFile(src + "/low/Plain.h", "#pragma once\n#include <QString>\n"));
        QVERIFY(writeFile(src + "/low/Field.h", "#pragma once\n#include <QLineEdit>\n"));
        QVERIFY(writeFile(src + "/low/Deep.h", "#pragma once\n#include \"low/Field.h\"\n"));
        QVERIFY(writeFile(src + "/high/Top.h", "#pragma once\n"));
        QVERIFY(writeFile(src + "/mid/Ok.cpp", "#include \"low/Plain.h\"\n#include \"mid/Ok.h\"\n"));
        QVERIFY(writeFile(src + "/mid/Up.cpp", "#include \"high/Top.h\"\n"));
        QVERIFY(writeFile(src + "/mid/Widget.cpp", "#include \"low/Deep.h\"\n"));
        QVERIFY(writeFile(src + "/mid/Direct.cpp", "#include <QtWidgets/QLabel>\n"));
        QVERIFY(writeFile(src + "/mid/deeper/Nested.cpp", "#include \"high/Top.h\"\n"));
        const Layers layers
            = readLayers(QStringLiteral("low widgets \nmid no-widgets low\nhigh widgets mid\n"));
        Checker checker(src, layers, { QStringLiteral("QLineEdit"), QStringLiteral("QLabel") });

        const QStringList mid = checker.problems(QStringLiteral("mid"));
        QCOMPARE(mid.size(), 4);
        QVERIFY(mid.filter(QStringLiteral("mid/deeper/Nested.cpp includes high/Top.h")).size() == 1);
        QVERIFY(mid.filter(QStringLiteral("mid/Up.cpp includes high/Top.h")).size() == 1);
        QVERIFY(mid.filter(QStringLiteral("mid/Widget.cpp includes low/Deep.h, which brings a widget")).size()
            == 1);
        QVERIFY(mid.filter(QStringLiteral("mid/Direct.cpp includes QtWidgets/QLabel")).size() == 1);
        // A library that may hold widgets, and one above that may include below.
        QVERIFY(checker.problems(QStringLiteral("low")).isEmpty());
        QVERIFY(checker.problems(QStringLiteral("high")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIncludes)
#include "tst_includes.moc"
