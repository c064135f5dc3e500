extends Spatial
# Builds one scene of bench/scene_frame (CASE N from the command line after --), runs 600 frames
# after a first one and prints "CASE N us_per_frame=X" like scene_frame does.

const FRAMES = 600
var case_name = ""
var count = 0
var frame = 0
var start_usec = 0

func _ready():
	var args = OS.get_cmdline_args()
	for i in range(args.size() - 1):
		if args[i] in ["plain", "spin", "bodies"]:
			case_name = args[i]
			count = int(args[i + 1])
	if case_name == "" or count < 1:
		printerr("usage: godot3-server --path bench/peer --fixed-fps 60 -- CASE N (CASE: plain, spin, bodies)")
		get_tree().quit(2)
		return
	Engine.target_fps = 0
	var spinner = load("res://spinner.gd")
	if case_name == "plain" or case_name == "spin":
		for i in range(count):
			var node = Spatial.new()
			node.translation = Vector3(i % 100, 0, i / 100)
			if case_name == "spin":
				node.set_script(spinner)
			add_child(node)
	else:
		var ground = StaticBody.new()
		var ground_shape = CollisionShape.new()
		var box = BoxShape.new()
		box.extents = Vector3(200, 1, 200)
		ground_shape.shape = box
		ground.add_child(ground_shape)
		ground.translation = Vector3(0, -1, 0)
		add_child(ground)
		var sphere = SphereShape.new()
		sphere.radius = 0.5
		for i in range(count):
			var row = i / 100
			var col = i % 100
			var body = RigidBody.new()
			var shape = CollisionShape.new()
			shape.shape = sphere
			body.add_child(shape)
			body.translation = Vector3((col - 49.5) * 1.5, 1.0 + 1.2 * row, row * 1.5)
			add_child(body)

func _process(_delta):
	if case_name == "":
		return
	frame += 1
	if frame == 1:
		start_usec = OS.get_ticks_usec()
	elif frame == FRAMES + 1:
		var us = float(OS.get_ticks_usec() - start_usec) / FRAMES
		print("peer-%s %d us_per_frame=%.1f" % [case_name, count, us])
		get_tree().quit(0)
