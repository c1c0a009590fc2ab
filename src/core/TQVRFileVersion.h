#pragma once

#include <QObject>
#include <QString>

class QDateTime;

// The version data of an executable (see VersionResource.h), its last-write
// time and its size, read once each time FileName is set. Only FileName can
// be set: the other properties take an assignment and ignore it, so they
// always hold what the last reading found. Reading never fails out loud: what
// cannot be read stays empty.
class TQVRFileVersion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString FileDescription READ FileDescription WRITE setFileDescription)
    Q_PROPERTY(QString FileVersion READ FileVersion WRITE setFileVersion)
    Q_PROPERTY(QString InternalName READ InternalName WRITE setInternalName)
    Q_PROPERTY(QString LegalCopyright READ LegalCopyright WRITE setLegalCopyright)
    Q_PROPERTY(QString LegalTradeMarks READ LegalTradeMarks WRITE setLegalTradeMarks)
    Q_PROPERTY(QString OriginalFileName READ OriginalFileName WRITE setOriginalFileName)
    Q_PROPERTY(QString ProductName READ ProductName WRITE setProductName)
    Q_PROPERTY(QString ProductVersion READ ProductVersion WRITE setProductVersion)
    Q_PROPERTY(QString Comments READ Comments WRITE setComments)
    Q_PROPERTY(QString FileAge READ FileAge WRITE setFileAge)
    Q_PROPERTY(quint32 FileSize READ FileSize WRITE setFileSize)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)

public:
    explicit TQVRFileVersion(QObject* owner = nullptr);

    QString CompanyName() const { return m_texts[CompanyNameKey]; }
    QString FileDescription() const { return m_texts[FileDescriptionKey]; }
    QString FileVersion() const { return m_texts[FileVersionKey]; }
    QString InternalName() const { return m_texts[InternalNameKey]; }
    QString LegalCopyright() const { return m_texts[LegalCopyrightKey]; }
    QString LegalTradeMarks() const { return m_texts[LegalTradeMarksKey]; }
    QString OriginalFileName() const { return m_texts[OriginalFileNameKey]; }
    QString ProductName() const { return m_texts[ProductNameKey]; }
    QString ProductVersion() const { return m_texts[ProductVersionKey]; }
    QString Comments() const { return m_texts[CommentsKey]; }
    QString FileAge() const { return m_fileAge; }
    quint32 FileSize() const { return m_fileSize; }
    QString FileName() const { return m_fileName; }

    void setCompanyName(const QString&) { }
    void setFileDescription(const QString&) { }
    void setFileVersion(const QString&) { }
    void setInternalName(const QString&) { }
    void setLegalCopyright(const QString&) { }
    void setLegalTradeMarks(const QString&) { }
    void setOriginalFileName(const QString&) { }
    void setProductName(const QString&) { }
    void setProductVersion(const QString&) { }
    void setComments(const QString&) { }
    void setFileAge(const QString&) { }
    void setFileSize(quint32) { }
    // Reads the file's version data again, even when the name is unchanged.
    void setFileName(const QString& fileName);

    // The last-write time as the program shows it: dd/MM/yyyy HH:mm:ss, to
    // the two seconds a file date keeps, without the time at exactly midnight.
    static QString textoDataArquivo(const QDateTime& lastWrite);

private:
    // In the order they are read; the keys are the ones in the version data.
    enum Key {
        CompanyNameKey,
        FileDescriptionKey,
        FileVersionKey,
        InternalNameKey,
        LegalCopyrightKey,
        LegalTradeMarksKey,
        OriginalFileNameKey,
        ProductNameKey,
        ProductVersionKey,
        CommentsKey,
        KeyCount
    };

    void LimparVersao();
    void LerVersao();
    bool VersaoVazia() const;
    quint32 TamanhoArquivo() const;

    QString m_texts[KeyCount];
    QString m_fileAge;
    quint32 m_fileSize = 0;
    QString m_fileName;
};

// The main window's title: the application title, " - v" and the version
// of the executable at exePath.
QString TituloVersao(const QString& appTitle, const QString& exePath);
