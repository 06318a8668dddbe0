#include "objects/PlayerCar/Car1.h"
