#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Every source folder is one library; a file may include only its own
// folder's headers and those of the libraries its library depends on. The
// compiler cannot hold that line (every library sees all of src), so this
// test reads the includes.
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

QStringList sourcesOf(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files))
        files << dir.filePath(name);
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
            const QString shown = library + QLatin1Char('/') + QFileInfo(file).fileName();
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
        QVERIFY2(layers.size() >= 7, "the library list was not written by the build");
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

    void rulesAreWidgetFree()
    {
        const Layers layers = projectLayers();
        QVERIFY(layers.contains(QStringLiteral("rules")));
        QVERIFY(!layers.value(QStringLiteral("rules")).widgets);
        QVERIFY(!reachable(layers, QStringLiteral("rules")).contains(QStringLiteral("windows")));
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
        const Layers layers
            = readLayers(QStringLiteral("low widgets \nmid no-widgets low\nhigh widgets mid\n"));
        Checker checker(src, layers, { QStringLiteral("QLineEdit"), QStringLiteral("QLabel") });

        const QStringList mid = checker.problems(QStringLiteral("mid"));
        QCOMPARE(mid.size(), 3);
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
