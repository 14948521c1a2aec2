// Tells the player that a change could not be saved (and so was not made): the disk was full or the
// folder would not take the write. The text is the string table's "progressNotSaved".
#pragma once

void showProgressNotSaved();
