#include "objects/PlayerCar/BasicCar1.h"
