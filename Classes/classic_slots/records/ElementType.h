#pragma once
// The kind of a reel symbol, as the server's pay tables and the scripts number it.
enum ElementType { ElementNormal = 0, ElementWild = 1, ElementScatter = 2 };
