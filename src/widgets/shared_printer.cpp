#include "widgets/shared_printer.h"

#include <QCoreApplication>
#include <QPrinter>

namespace corvalle {
namespace {

QPrinter* printer = nullptr;
bool paperChosen = false;

void deletePrinter()
{
    delete printer;
    printer = nullptr;
}

} // namespace

QPrinter& sharedPrinter()
{
    // Deleted while the application object still exists: the printer needs its platform
    // support to the end.
    if (!printer) {
        printer = new QPrinter;
        qAddPostRoutine(deletePrinter);
    }
    return *printer;
}

bool paperChosenInPrintSetup()
{
    return paperChosen;
}

void notePaperChosenInPrintSetup()
{
    paperChosen = true;
}

} // namespace corvalle
