#pragma once

class QWidget;

namespace quorvel::test {

class Kitbogen;

// The sections of the second part of the kit (form fields, date and period fields, tables,
// hour bars).
void fuelleKitbogenTeil2(Kitbogen &bogen);

// A project form in a card, as screens build it from the kit.
QWidget *baueFormularBeispiel();

// A paged project table in a card (header, rows, periods aligned on their dash, pager).
QWidget *baueTabellenBeispiel();

} // namespace quorvel::test
