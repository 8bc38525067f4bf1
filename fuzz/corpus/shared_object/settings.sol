{
	"volume": 0.75,
	"muted": false,
	"name": "Ember",
	"slots": [1, 2, {"level": 3, "gold": 4294967296}],
	"nothing": null
}
