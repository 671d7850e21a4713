#pragma once

#include "katalog_seite.h"

#include "core/providers/provider.h"
#include "core/ui/tabelle.h"
#include "features/material/models/artikel.h"

#include <QList>
#include <QWidget>

#include <functional>

// The table of the equipment list: its columns and the cells of one article.
namespace quorvel::material::technikliste {

// Picture, article, category, stock, (free in the period,) day price, action.
QList<Spalte> spalten(bool mitZeitraum);

struct ZeilenAktionen
{
    std::function<void(qint64)> oeffne;     // the article page
    std::function<void(qint64)> bearbeite;  // the article form; none without the edit right
};

// The rows of a page of articles: the cells in the columns' order, a click opens the article,
// dimmed when shut down.
ZeilenStapel::Quelle zeilen(const QList<Artikel> &artikel, bool mitZeitraum, const ZeilenAktionen &aktionen,
                            ProviderContainer &container);

// The cells that carry rules of their own.
QWidget *bestandsZelle(const Artikel &artikel);
QWidget *freiZelle(const Artikel &artikel);
QWidget *unterzeile(const Artikel &artikel);

} // namespace quorvel::material::technikliste
