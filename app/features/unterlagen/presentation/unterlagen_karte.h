#pragma once

#include "core/providers/provider.h"
#include "features/unterlagen/models/unterlagen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Fehlerkasten;
class Haken;
template<class T>
class KleineAuswahl;
class KleinesFeld;
class Knopf;
class TextKnopf;
class Trenner;
template<class T, class W, class K>
class GeschluesselteKinder;
} // namespace quorvel

namespace quorvel::unterlagen {

// One stored document as an editable row ("u-<id>-<kind>-<title>-<note>-<crew>"): kind, title
// and note, the file name that opens it, its size, the crew flag, "Speichern" and "×".
class UnterlageZeile final : public QWidget
{
    Q_OBJECT
public:
    UnterlageZeile(qint64 projektId, const UnterlagenStand &stand, const Unterlage &unterlage, bool bear,
                   ProviderContainer &container, QWidget *parent = nullptr);

    // The key of a row: a change of any stored value builds the row afresh.
    static QString schluessel(const Unterlage &unterlage);

    // A reload with the same stored values: only the kinds to choose from may differ.
    void zeige(const UnterlagenStand &stand);

    bool beschaeftigt() const { return m_beschaeftigt; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void speichern();
    void loeschen();
    static QCoro::Task<> _tu(QPointer<UnterlageZeile> zeile, QCoro::Task<UnterlagenStand> aktion);
    static QCoro::Task<> _frageUndLoesche(QPointer<UnterlageZeile> zeile);
    void setzeBeschaeftigt(bool an);

    qint64 m_projektId;
    Unterlage m_unterlage;
    bool m_bear;
    ProviderContainer &m_container;
    QString m_kind;
    bool m_crew;
    bool m_beschaeftigt = false;
    KleineAuswahl<QString> *m_art;
    KleinesFeld *m_titel;
    KleinesFeld *m_notiz;
    Knopf *m_speichern = nullptr;
    TextKnopf *m_loeschen = nullptr;
};

// The upload form of the documents card: kind, title, note, the file, the crew flag and
// "Hochladen". Its input survives reloads of the state.
class UnterlageHochladen final : public QWidget
{
    Q_OBJECT
public:
    UnterlageHochladen(qint64 projektId, const UnterlagenStand &stand, ProviderContainer &container,
                       QWidget *parent = nullptr);

    void zeige(const UnterlagenStand &stand);

private:
    void waehleDatei();
    void hochladen();
    static QCoro::Task<> _waehle(QPointer<UnterlageHochladen> form);
    static QCoro::Task<> _hochladen(QPointer<UnterlageHochladen> form);
    void zeigeDatei();
    void setzeBeschaeftigt(bool an);

    qint64 m_projektId;
    ProviderContainer &m_container;
    QString m_kind;
    std::optional<QString> m_datei;
    bool m_crew = false;
    bool m_beschaeftigt = false;
    Fehlerkasten *m_fehler;
    KleineAuswahl<QString> *m_art;
    KleinesFeld *m_titel;
    KleinesFeld *m_notiz;
    Knopf *m_dateiKnopf;
    QLabel *m_groesseHinweis;
    Haken *m_crewHaken;
    Knopf *m_hochladen;
};

// The card "Unterlagen" of a project: its documents as rows and, for those who may edit them,
// the upload form.
class UnterlagenKarte final : public QWidget
{
    Q_OBJECT
public:
    explicit UnterlagenKarte(qint64 projektId, QWidget *parent = nullptr,
                             ProviderContainer &container = ProviderContainer::aktuell());

private:
    class Liste;

    void zeige();

    qint64 m_projektId;
    ProviderContainer &m_container;
    std::optional<UnterlagenStand> m_stand;
    bool m_darf = false;
    Liste *m_liste = nullptr;
};

} // namespace quorvel::unterlagen
