#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class Knopf;
class TextKnopf;
class ZeilenStapel;
class ZeitZeile;

// "Arbeitszeiten" (key "ZeitenKarte"): one row per day of the demand with the start and end of
// the shift, typed or dragged over a 24-hour bar, saved together. A row the user touched stays
// as typed until it is saved, whatever a tick brings; untouched rows follow the server.
class ZeitenKarte final : public QWidget
{
    Q_OBJECT
public:
    // One day row. The note is neither shown nor edited; it goes back unchanged.
    struct _Tag
    {
        QString datum; // "YYYY-MM-DD"
        QString start;
        QString end;
        QString note;
        bool beruehrt = false;

        static _Tag aus(const QString &datum, const std::optional<BedarfZeit> &zeit);
        void uebernimm(const std::optional<BedarfZeit> &zeit);
        bool halb() const { return start.trimmed().isEmpty() != end.trimmed().isEmpty(); }
        bool leer() const { return start.trimmed().isEmpty() && end.trimmed().isEmpty(); }
        // Both times valid.
        bool gefuellt() const;
    };

    ZeitenKarte(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ZeitenKarte() override;

    void zeige(const Bedarf &bedarf);

    // A field's text is fine when empty or a time of day ("8:5" is, "8" and "24:00" are not).
    static bool zeitGueltig(const QString &text);
    // "HH:MM" of a minute, taken modulo one day (1440 gives "00:00").
    static QString alsText(int minute);
    // "Noch keine Zeiten eingetragen.", "1 Tag, zusammen 8,00 Stunden", …
    QString _zusammenfassung() const;
    bool _eingabenGueltig() const;
    bool _halbeTage() const;
    double _stunden() const;

    const QList<_Tag> &tage() const { return m_tage; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    friend class ZeitZeile;

    void _abgleich(const Bedarf &bedarf);
    void zeigeZeilen();
    void zeigeFuss();
    _Tag *tag(const QString &datum);
    void aendere(const QString &datum, const std::function<void(_Tag &)> &aenderung);
    void _setzeZeit(const QString &datum, int von, int bis);
    void _ersteZeileAufAlle();
    QCoro::Task<> _speichern();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Bedarf> m_bedarf;
    QList<_Tag> m_tage; // by date
    bool m_beschaeftigt = false;
    bool m_darfBearbeiten = false;

    TextKnopf *m_ersteAufAlle;
    QLabel *m_ohneZeitraum;
    QWidget *m_mitZeilen;
    ZeilenStapel *m_zeilen;
    QWidget *m_fuss;
    Knopf *m_speichern;
    QLabel *m_summe;
    QLabel *m_fehler;
    TaskScope m_scope{QStringLiteral("Arbeitszeiten nicht gespeichert")};
};

} // namespace quorvel
