#pragma once

#include "core/providers/provider.h"
#include "features/unterlagen/models/unterlagen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {
class Fehlerkasten;
class Haken;
class Karte;
class KleinesFeld;
class Knopf;
class ZeilenStapel;
} // namespace quorvel

namespace quorvel::unterlagen {

// The photo tiles in rows with gaps of 12, as many to a row as the width takes. Rows are built as
// they come into view of the enclosing scroll view, so that only shown tiles fetch their preview.
class FotoRaster final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int luecke = 12;

    using Baue = std::function<QWidget *(const Foto &)>;

    explicit FotoRaster(Baue baue, QWidget *parent = nullptr);

    // `zusatz` is part of every row's identity (the rows are built afresh when it changes).
    void setze(const QList<Foto> &fotos, const QString &zusatz);

    // Tiles to a row at a width.
    static int spalten(int breite);
    ZeilenStapel *stapel() const { return m_stapel; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ordne();

    Baue m_baue;
    ZeilenStapel *m_stapel;
    QList<Foto> m_fotos;
    QString m_zusatz;
    int m_spalten = 0;
};

// The photo upload form ("fh-<count>"): the chosen files, a note, the rights tick and
// "Hochladen".
class FotosHochladen final : public QWidget
{
    Q_OBJECT
public:
    FotosHochladen(qint64 projektId, const UnterlagenStand &stand, ProviderContainer &container, QWidget *parent = nullptr);

private:
    static QCoro::Task<> _waehle(QPointer<FotosHochladen> form);
    static QCoro::Task<> _hochladen(QPointer<FotosHochladen> form);
    void zeigeWahl();

    qint64 m_projektId;
    ProviderContainer &m_container;
    QStringList m_dateien;
    bool m_rechte = false;
    bool m_beschaeftigt = false;
    Fehlerkasten *m_fehler;
    Knopf *m_waehlen;
    KleinesFeld *m_notiz;
    Haken *m_rechteHaken;
    Knopf *m_hochladen;
};

// The public upload link with its renewal and "Alle Fotos löschen".
class UploadLink final : public QWidget
{
    Q_OBJECT
public:
    UploadLink(qint64 projektId, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const UnterlagenStand &stand);

private:
    enum class Was { neuerLink, alleLoeschen };
    static QCoro::Task<> _tu(QPointer<UploadLink> block, Was was);
    void setzeBeschaeftigt(bool an);

    qint64 m_projektId;
    ProviderContainer &m_container;
    qsizetype m_anzahl = 0;
    QLabel *m_link;
    Knopf *m_neu;
    Knopf *m_alle;
};

// The card "Fotos" of a project: the tiles and, for those who may edit, the upload form and the
// upload link.
class FotosKarte final : public QWidget
{
    Q_OBJECT
public:
    explicit FotosKarte(qint64 projektId, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());

private:
    class Inhalt;

    void zeige();

    qint64 m_projektId;
    ProviderContainer &m_container;
    std::optional<UnterlagenStand> m_stand;
    bool m_darf = false;
    Karte *m_karte;
    Inhalt *m_inhalt = nullptr;
};

} // namespace quorvel::unterlagen
