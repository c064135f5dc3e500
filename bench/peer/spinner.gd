extends Spatial
# Turns about Y every frame, as the game's fan hazard does.

func _process(_delta):
	rotate_y(deg2rad(1.5))
