#pragma once

#include "artikel_formular_karten.h"

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/artikel_felder.h"
#include "features/material/models/artikelvoll.h"
#include "features/material/models/verwaltungsdaten.h"
#include "navigation/bereich.h"
#include "navigation/verlassenschutz.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel::material {

// The form that creates or edits an article, a good for sale or a service: basic data, prices,
// sub-hire, technical data, picture and status, with the offer and the picture as files. It
// holds the values as typed and compares them with those it opened with; while they differ (or
// a file is chosen), leaving asks first. A new article keeps one idempotency key until the
// server refuses it, so that no press creates it twice. Object name: "artikel-<id>", or
// "artikel-neu-<service flag>-<requested price mode>".
class ArtikelFormular : public QWidget
{
    Q_OBJECT
public:
    ArtikelFormular(FormularOptionen optionen, std::optional<ArtikelVoll> voll, bool dienst,
                    std::optional<QString> preisart, QWidget *parent = nullptr,
                    ProviderContainer &container = ProviderContainer::aktuell());
    ~ArtikelFormular() override;

    // A newer reading of the same article or of the options: what was typed stays; the picture,
    // its buttons and the manufacturer names follow.
    void setzeVoll(const ArtikelVoll &voll);
    void setzeOptionen(const FormularOptionen &optionen);

    QStringList fehler() const { return m_fehler; }
    bool speichert() const { return m_speichert; }
    // The current values as the form would check and send them.
    ArtikelFelder jetzt() const { return _jetzt(); }
    bool zweispaltig() const;

    // "artikel-<id>" or "artikel-neu-<0|1>-<price mode>".
    static QString schluessel(std::optional<qint64> artikelId, bool dienst, const std::optional<QString> &preisart);

private:
    bool _neu() const { return !m_voll.has_value(); }
    bool _verkauf() const;
    Bereich _neuZiel() const;
    QString _maxText() const;
    ArtikelFelder _jetzt() const;
    bool _dateiGewaehlt() const { return m_bildDatei.has_value() || m_angebotDatei.has_value(); }

    void zeigeArt();
    void zeigePreisart();
    void zeigeBild();
    void zeigeFehler(const QStringList &fehler);
    void setzeSpeichert(bool an);
    void waehleDatei(bool bild);

    QCoro::Task<> _speichern();
    QCoro::Task<> _abbrechen();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _loeschen();
    QCoro::Task<> _bildEntfernen();
    void zumArtikel(qint64 id);

    ProviderContainer &m_container;
    FormularOptionen m_optionen;
    std::optional<ArtikelVoll> m_voll;
    bool m_dienst;
    std::optional<QString> m_preisartGefragt;

    ArtikelFelder m_vorher;
    ArtikelFelder::Haken m_haken;
    QString m_art;
    QString m_gebaut;
    QString m_kategorie;
    QString m_lieferant;
    QString m_ampel;
    QString m_preisart;
    bool m_kenntPreisart = false;
    std::optional<QString> m_bildDatei;
    std::optional<QString> m_angebotDatei;
    QStringList m_fehler;
    bool m_speichert = false;
    // The idempotency key of a creation.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();

    artikel_formular::Eingaben m_e;
    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Artikel nicht gespeichert")};
};

} // namespace quorvel::material
