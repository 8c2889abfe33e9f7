// The Corvanth map editor: start-up, then the main loop until the program
// ends itself.
#include "mapeditor.h"

#include <gtk/gtk.h>

int main(int argc, char **argv)
{
    int status = 0;
    if (!startEditor(&argc, &argv, &status))
        return status;
    gtk_main();
    return 0;
}
