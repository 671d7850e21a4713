#pragma once

#include "artikel_karten.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class AuswahlFeld;
class Feld;
class Haken;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

class DatenblattLesung;
class TechnikTabelle;

// The card of the tab "Dokumente": the article's data sheets, manuals and other files, to open,
// show in projects or keep in the house, remove and upload; its technical data; and the reading
// of a PDF data sheet by the server, whose technical values can be taken over into the table.
// Chosen file, title, kind, the box, unsaved table input and the reading survive reloads.
class DokumenteKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    DokumenteKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

    // The kind the field "Art" shows and an upload sends: the chosen one when the server knows
    // it, else the server's first.
    QString gezeigteArt() const;
    const std::optional<QString> &gewaehlteDatei() const { return m_datei; }
    TechnikTabelle *tabelle() const { return m_tabelle; }
    bool liest() const { return m_liest.has_value(); }

protected:
    void zeige() override;

private:
    QWidget *dokumentZeile(const ArtikelDokument &d, bool bearbeiten);
    QWidget *baueHochladen();
    void zeigeDatei();
    void zeigeLesung();
    void oeffnen(const ArtikelDokument &d);
    void entfernen(const ArtikelDokument &d);
    void umschalten(const ArtikelDokument &d);
    void waehleDatei();
    void hochladen();
    void technikSpeichern();
    void auslesen(const ArtikelDokument &d);
    void uebernehmen();

    QLabel *m_hinweis = nullptr;
    QVBoxLayout *m_zeilen;
    QWidget *m_hochladen;
    AuswahlFeld *m_art;
    Feld *m_titel;
    Knopf *m_dateiKnopf;
    Haken *m_inProjekten;
    TechnikTabelle *m_tabelle;
    QWidget *m_lesungTeil;
    DatenblattLesung *m_lesungAnzeige;

    QString m_dokumentArt = QStringLiteral("datenblatt");
    std::optional<QString> m_datei;
    bool m_zeigen = true;
    std::optional<qint64> m_liest;
    std::optional<JsonObjekt> m_lesung;
    QList<bool> m_auswahl;
};

} // namespace quorvel::material
